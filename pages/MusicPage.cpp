/*
 * Describes the music page as constant tables and leaves its behaviour to ChannelEqPage, which
 * receives them through the constructor. kControls places the controls under numeric ids, and
 * kFields and kCrossovers tie those ids to places in the parameter image, so an id changed in one
 * table must change in the others. A binding names a block (the channel shown, music A or the
 * system block) and an offset in it, and that is the path a value takes between control and image.
 * kChannels tells the base class where the two channels lie and how they are linked.
 */
#include "pages/MusicPage.h"

#include "dsp/DisplayKinds.h"
#include "link/ImageLayout.h"
#include "link/ParameterImage.h"
#include "pages/PageLists.h"

namespace orv {

namespace {

using namespace row;
using namespace format;
using namespace bind;
namespace L = layout;

// Values of the page's controls.
constexpr ValueSpec kKey{0, 14, kLabelInteger, 1.0, 7.0};

// These three captions are shared by the bass and treble exciters, so a change here shows in both
// columns.
constexpr UiText kFreqText{"频率", "Freq"};
constexpr UiText kTimbreText{"音品", "Timbre"};
constexpr UiText kHarmonicText{"谐波量", "Harmonic"};

// Widths of the lists and captions that the layout fixes; other sizes are
// the kinds' defaults.
constexpr int kSlopeWidth = 67;
constexpr int kDigitWidth = 45;
constexpr int kColumnWidth = 105;

// The ids are what the binding tables refer to; the order follows the layout. The band strips
// themselves have no rows here, only their captions. The trackbar runs from 0 to kBands - 10,
// which is 5 for 15 bands. Rows wrapped in EasyOff are marked for easy mode: the gate keeps its
// threshold unmarked there, while the limiter has all four of its settings marked.
constexpr ControlRow kControls[] = {
    // Row captions of the band strips, the strip scroll and the graph.
    Left(1390, {4, 17}, {"类型", "Type"}),
    Left(1391, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(1392, {4, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(1393, {4, 130}, {"Q值", "Q"}),
    Trackbar(MusicPage::kTrackbar, {1, 143, 367, 15}, {0, MusicPage::kBands - 10}),
    Graph(MusicPage::kGraph, {6, 176, 706, 167}),

    // Key control.
    Left(1385, {371, 16}, {"音乐变调", "Key Control"}),
    Slider(1387, {373, 27, 105, 10}, {0, 14}),
    Label(1386, {453, 16, 25}, kKey),

    // Main-music high-pass, curve high-pass and low-pass.
    Centred(1070, {370, 43, 110}, {"主通道音乐高通", "MainMusic HPF"}),
    EasyOff(List(1055, {373, 60, kSlopeWidth}, PageLists::Slopes)),
    EasyOff(Slider(1069, {373, 74}, kFreqIndex)),
    EasyOff(Edit(1022, {442, 59}, kFreq)),
    Centred(1074, {375, 89, 103}, {"高通", "HPF"}),
    List(1053, {373, 103, kSlopeWidth}, PageLists::Slopes),
    Slider(1076, {373, 117}, kFreqIndex),
    Edit(1023, {441, 102}, kFreq),
    Centred(1077, {375, 134, 103}, {"低通", "LPF"}),
    List(1054, {373, 150, kSlopeWidth}, PageLists::Slopes),
    Slider(1079, {373, 164}, kFreqIndex),
    Edit(1024, {441, 149}, kFreq),

    // Noise gate (music A).
    Centred(1044, {488, 4, kColumnWidth}, {"噪声门", "NoiseGate"}),
    Left(1045, {488, 16}, {"启动电平", "Threshold"}),
    Slider(1047, {488, 27}, {0, 60}),
    Label(1046, {568, 16}, kGateThreshold),
    Left(1048, {488, 40}, {"启动时间", "Attack Time"}),
    EasyOff(Slider(1050, {488, 50}, {0, 19})),
    EasyOff(Label(1049, {568, 40}, kAttack)),
    Left(1051, {488, 64}, {"释放时间", "Release Time"}),
    EasyOff(Slider(1080, {488, 74}, {0, 7})),
    EasyOff(Label(1052, {568, 64}, kRelease)),

    // Limiter (music A).
    Centred(1032, {604, 4, kColumnWidth}, {"音乐压限器", "Music Limit"}),
    Left(1033, {604, 16}, {"压限启动电平", "Limit Level"}),
    EasyOff(Slider(1038, {604, 27}, {0, 34})),
    EasyOff(Label(1037, {684, 16}, kLimitThreshold)),
    Left(1034, {604, 40}, {"压限启动时间(Atk)", "Attack Time(Atk)"}),
    EasyOff(Slider(1081, {604, 50}, {0, 19})),
    EasyOff(Label(1039, {684, 40}, kAttack)),
    Left(1035, {605, 64}, {"压限释放时间", "Release Time"}),
    EasyOff(Slider(1041, {604, 73}, {0, 7})),
    EasyOff(Label(1040, {684, 64}, kRelease)),
    Left(1036, {604, 84}, {"压缩比例", "Ratio"}),
    EasyOff(Slider(1042, {604, 94}, {0, 40})),
    EasyOff(Label(1043, {684, 84}, kRatio)),

    // Bass exciter.
    Centred(1082, {498, 108, 95}, {"低音激励", "Low Exciter"}),
    Left(1056, {492, 122}, kFreqText),
    EasyOff(Slider(1084, {491, 135}, kFreqIndex)),
    EasyOff(Edit(1293, {557, 121}, kFreq)),
    EasyText(Left(1058, {491, 149}, kHarmonicText), {"低音激励等级", "Low Exciter"}),
    List(1025, {548, 147, kDigitWidth}, PageLists::Digits),
    Left(1059, {491, 163}, kTimbreText),
    EasyOff(List(1030, {548, 161, kDigitWidth}, PageLists::Digits)),

    // Treble exciter.
    Centred(1083, {617, 108, 95}, {"高音激励", "High Exciter"}),
    Left(1062, {608, 122}, kFreqText),
    EasyOff(Slider(1085, {604, 135}, kFreqIndex)),
    EasyOff(Edit(1294, {673, 121}, kFreq)),
    EasyText(Left(1061, {607, 149}, kHarmonicText), {"高音激励等级", "High Exciter"}),
    List(1026, {661, 147, kDigitWidth}, PageLists::Digits),
    Left(1060, {607, 163}, kTimbreText),
    EasyOff(List(1031, {661, 161, kDigitWidth}, PageLists::Digits)),

    // Channel buttons, EQ reset and bypass.
    EasyOff(Button(ChannelEqPage::kSyncButton, {14, 158}, {"同步", "SYNC"})),
    Button(ChannelEqPage::kChannelAButton, {80, 158}, {"音乐左", "Music Left"}),
    Button(ChannelEqPage::kChannelBButton, {145, 158}, {"音乐右", "Music Right"}),
    Button(ChannelEqPage::kResetButton, {245, 158}, {"EQ 重置", "EQ Reset"}),
    Button(ChannelEqPage::kBypassButton, {313, 158}, {nullptr, "EQ Bypass"}),
};

// Bindings through kShown follow the channel buttons. Those through kA stay on music A whichever
// channel is shown, and kSys lies outside both channel blocks.
constexpr auto kShown = ChannelEqPage::kShownBlock;
constexpr auto kA = ChannelEqPage::kBlockA;
constexpr auto kSys = ChannelEqPage::kSystem;
// Start of each section inside a channel block. A field's offset is the section start plus the
// field's own offset, so kGate + L::gate::kAttack is the gate's attack.
constexpr std::size_t kMainHpf = L::music::kMainHighPass;
constexpr std::size_t kGate = L::music::kGate;
constexpr std::size_t kLimit = L::music::kLimiter;
constexpr std::size_t kBass = L::music::kBassExciter;
constexpr std::size_t kTreble = L::music::kTrebleExciter;

// The second id is the control that goes with the first, and 0 means there is none. A frequency
// has two rows at the same offset, one for the slider and one for the edit field, each naming the
// other: 1069 with 1022, and 1022 with 1069. Dropping one row would leave that control unbound.
// The key control uses only the upper four bits of its byte (mask 0xF0), which can hold 0 to 15;
// its slider stops at 14.
constexpr FieldBinding kFields[] = {
    Bits(1387, 1386, kSys, L::sys::kPitchSensitivity, 0xF0),
    Byte(1055, 0, kShown, kMainHpf + L::crossover::kSlope),
    Word(1069, 1022, kShown, kMainHpf + L::crossover::kFreq),
    Word(1022, 1069, kShown, kMainHpf + L::crossover::kFreq),
    Byte(1047, 1046, kA, kGate + L::gate::kThreshold),
    Byte(1050, 1049, kA, kGate + L::gate::kAttack),
    Byte(1080, 1052, kA, kGate + L::gate::kRelease),
    Byte(1038, 1037, kA, kLimit + L::limiter::kThreshold),
    Byte(1081, 1039, kA, kLimit + L::limiter::kAttack),
    Byte(1041, 1040, kA, kLimit + L::limiter::kRelease),
    Byte(1042, 1043, kA, kLimit + L::limiter::kRatio),
    Word(1084, 1293, kShown, kBass + L::exciter::kFreq),
    Word(1293, 1084, kShown, kBass + L::exciter::kFreq),
    Byte(1025, 0, kShown, kBass + L::exciter::kHarmonics),
    Byte(1030, 0, kShown, kBass + L::exciter::kTimbre),
    Word(1085, 1294, kShown, kTreble + L::exciter::kFreq),
    Word(1294, 1085, kShown, kTreble + L::exciter::kFreq),
    Byte(1026, 0, kShown, kTreble + L::exciter::kHarmonics),
    Byte(1031, 0, kShown, kTreble + L::exciter::kTimbre),
    Toggle(ChannelEqPage::kBypassButton, kShown, L::music::kEqBypass),
};

// The flag is true for the high-pass and false for the low-pass, followed by the ids of the slope
// list, the slider and the edit field. The main-music high-pass is not here: it is bound field by
// field in kFields.
constexpr CrossoverBinding kCrossovers[] = {
    {true, 1053, 1076, 1023},
    {false, 1054, 1079, 1024},
};

// Both blocks share one size and layout, so one set of offsets in kFields serves either channel.
// The link flag and ApplyMusicLink are the pair the base class gets for Sync.
constexpr ChannelEqPage::Channels kChannels{
    .kindA = CurveKind::MusicA,
    .blockA = L::mode::kMusicA,
    .blockB = L::mode::kMusicB,
    .blockSize = L::music::kSize,
    .linkFlag = L::mode::kMusicLink,
    .graphGroup = GraphGroup::Music,
    .applyLink = &ParameterImage::ApplyMusicLink,
    .trackbarId = MusicPage::kTrackbar,
    .graphId = MusicPage::kGraph,
};

}  // namespace

// The accessors are static and return the same arrays the constructor uses, so the tables can be
// read without building a page.
std::span<const ControlRow> MusicPage::ControlTable() {
    return kControls;
}
std::span<const FieldBinding> MusicPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverBinding> MusicPage::CrossoverTable() {
    return kCrossovers;
}

// The arrays have static storage, so what the base class is given stays valid for the life of the
// page.
MusicPage::MusicPage(PageHost& host, QWidget* parent)
    : ChannelEqPage(host, kChannels, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
