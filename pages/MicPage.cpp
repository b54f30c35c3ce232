#include "pages/MicPage.h"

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

constexpr ValueSpec kLevel{0, 40, kLabelReal, 0.5, 10.0, "dB"};

constexpr UiText kFreqText{"频率", "Freq"};
constexpr UiText kTimbreText{"音品", "Timbre"};
constexpr UiText kHarmonicText{"谐波量", "Harmonic"};

constexpr int kSlopeWidth = 67;
constexpr int kDigitWidth = 45;
constexpr int kColumnWidth = 105;

constexpr ControlRow kControls[] = {
    // Row captions of the band strips, the strip scroll and the graph.
    Left(1394, {4, 17}, {"类型", "Type"}),
    Left(1395, {4, 31}, {"增益(dB)", "Gain(dB)"}),
    Left(1396, {3, 117}, {"频率(Hz)", "Freq(Hz)"}),
    Left(1397, {3, 130}, {"Q值", "Q"}),
    Trackbar(MicPage::kTrackbar, {1, 143, 366, 15}, {0, MicPage::kBands - 10}),
    Graph(MicPage::kGraph, {6, 176, 706, 164}),

    // Curve high-pass and low-pass.
    Centred(3041, {374, 4, kColumnWidth}, {"高通", "HPF"}),
    List(3025, {374, 17, kSlopeWidth}, PageLists::Slopes),
    Edit(3031, {443, 17}, kFreq),
    Slider(3001, {374, 31}, kFreqIndex),
    Centred(3043, {374, 51, kColumnWidth}, {"低通", "LPF"}),
    List(3024, {374, 66, kSlopeWidth}, PageLists::Slopes),
    Edit(3030, {443, 66}, kFreq),
    Slider(3002, {374, 80}, kFreqIndex),

    // Level and feedback suppression.
    Left(3044, {375, 95}, {"话筒电平", "Mic Level"}),
    Slider(3003, {373, 106}, {0, 40}),
    Label(3045, {442, 95}, kLevel),
    Left(3046, {377, 120}, {"啸叫抑制", "Feedback"}),
    List(1053, {432, 118, 47}, MicPage::FeedbackItems),

    // Noise gate.
    Left(3047, {489, 4}, {"噪声门", "NoiseGate"}),
    Left(3048, {489, 19}, {"启动电平", "Threshold"}),
    Slider(3004, {488, 31}, {0, 60}),
    Label(3049, {554, 19}, kGateThreshold),
    Left(3050, {490, 43}, {"启动时间", "Attack Time"}),
    EasyOff(Slider(3005, {489, 55}, {0, 19})),
    EasyOff(Label(3051, {554, 43}, kAttack)),
    Left(3052, {490, 69}, {"释放时间", "Release Time"}),
    EasyOff(Slider(3006, {489, 80}, {0, 7})),
    EasyOff(Label(3053, {554, 69}, kRelease)),

    // Limiter.
    Left(3054, {604, 2}, {"压限器", "Limit"}),
    Left(3055, {605, 19}, {"压限启动电平", "Limit Level"}),
    EasyOff(Slider(3007, {603, 31}, {0, 34})),
    EasyOff(Label(3056, {665, 19}, kLimitThreshold)),
    Left(3057, {605, 43}, {"压限启动时间(Atk)", "Attack Time(Atk)"}),
    EasyOff(Slider(3008, {603, 55}, {0, 19})),
    EasyOff(Label(3058, {665, 43}, kAttack)),
    Left(3059, {605, 69}, {"压限释放时间", "Release Time"}),
    EasyOff(Slider(3009, {603, 80}, {0, 7})),
    EasyOff(Label(3060, {665, 69}, kRelease)),
    Left(3061, {605, 92}, {"压缩比例", "Ratio"}),
    EasyOff(Slider(3010, {603, 102}, {0, 40})),
    EasyOff(Label(3062, {665, 93}, kRatio)),

    // Bass exciter.
    Left(3063, {489, 114}, {"低音激励", "Low Exciter"}),
    Left(3064, {489, 126}, kFreqText),
    Slider(3012, {489, 137}, kFreqIndex),
    EasyOff(Edit(1022, {558, 123}, kFreq)),
    EasyText(Left(3066, {489, 152}, kHarmonicText), {"低音激励等级", "Low Exciter"}),
    List(3023, {546, 149, kDigitWidth}, PageLists::Digits),
    Left(3067, {489, 166}, kTimbreText),
    EasyOff(List(3020, {546, 163, kDigitWidth}, PageLists::Digits)),

    // Treble exciter.
    Left(3068, {605, 114}, {"高音激励", "High Exciter"}),
    Left(3069, {605, 126}, kFreqText),
    Slider(3011, {603, 137}, kFreqIndex),
    EasyOff(Edit(1023, {672, 122}, kFreq)),
    EasyText(Left(3071, {605, 150}, kHarmonicText), {"高音激励等级", "High Exciter"}),
    List(3022, {660, 148, kDigitWidth}, PageLists::Digits),
    Left(3072, {605, 164}, kTimbreText),
    EasyOff(List(3021, {660, 162, kDigitWidth}, PageLists::Digits)),

    // Channel buttons, EQ reset and bypass.
    EasyOff(Button(ChannelEqPage::kSyncButton, {14, 158}, {"同步", "SYNC"})),
    Button(ChannelEqPage::kChannelAButton, {80, 158}, {"话筒1", "Mic 1"}),
    Button(ChannelEqPage::kChannelBButton, {145, 158}, {"话筒2", "Mic 2"}),
    Button(ChannelEqPage::kResetButton, {245, 158}, {"EQ 重置", "EQ Reset"}),
    Button(ChannelEqPage::kBypassButton, {313, 158}, {nullptr, "EQ Bypass"}),
};

constexpr auto kShown = ChannelEqPage::kShownBlock;
constexpr std::size_t kLimit = L::mic::kLimiter;
constexpr std::size_t kGate = L::mic::kGate;
constexpr std::size_t kBass = L::mic::kBassExciter;
constexpr std::size_t kTreble = L::mic::kTrebleExciter;

constexpr FieldBinding kFields[] = {
    Byte(3003, 3045, kShown, L::mic::kLevel),
    Byte(1053, 0, kShown, L::mic::kFeedback),
    Byte(3007, 3056, kShown, kLimit + L::limiter::kThreshold),
    Byte(3008, 3058, kShown, kLimit + L::limiter::kAttack),
    Byte(3009, 3060, kShown, kLimit + L::limiter::kRelease),
    Byte(3010, 3062, kShown, kLimit + L::limiter::kRatio),
    Byte(3004, 3049, kShown, kGate + L::gate::kThreshold),
    Byte(3005, 3051, kShown, kGate + L::gate::kAttack),
    Byte(3006, 3053, kShown, kGate + L::gate::kRelease),
    Word(3012, 1022, kShown, kBass + L::exciter::kFreq),
    Word(1022, 3012, kShown, kBass + L::exciter::kFreq),
    Byte(3023, 0, kShown, kBass + L::exciter::kHarmonics),
    Byte(3020, 0, kShown, kBass + L::exciter::kTimbre),
    Word(3011, 1023, kShown, kTreble + L::exciter::kFreq),
    Word(1023, 3011, kShown, kTreble + L::exciter::kFreq),
    Byte(3022, 0, kShown, kTreble + L::exciter::kHarmonics),
    Byte(3021, 0, kShown, kTreble + L::exciter::kTimbre),
    Toggle(ChannelEqPage::kBypassButton, kShown, L::mic::kEqBypass),
};

constexpr CrossoverBinding kCrossovers[] = {
    {true, 3025, 3001, 3031},
    {false, 3024, 3002, 3030},
};

constexpr ChannelEqPage::Channels kChannels{
    .kindA = CurveKind::MicA,
    .blockA = L::mode::kMicA,
    .blockB = L::mode::kMicB,
    .blockSize = L::mic::kSize,
    .linkFlag = L::mode::kMicLink,
    .graphGroup = GraphGroup::Mic,
    .applyLink = &ParameterImage::ApplyMicLink,
    .trackbarId = MicPage::kTrackbar,
    .graphId = MicPage::kGraph,
};

}  // namespace

QStringList MicPage::FeedbackItems(bool) {
    return {QStringLiteral("OFF"), QStringLiteral("FB.EX1"), QStringLiteral("FB.EX2"),
            QStringLiteral("FB.EX3"), QStringLiteral("FB.EX4")};
}

std::span<const ControlRow> MicPage::ControlTable() {
    return kControls;
}
std::span<const FieldBinding> MicPage::FieldTable() {
    return kFields;
}
std::span<const CrossoverBinding> MicPage::CrossoverTable() {
    return kCrossovers;
}

MicPage::MicPage(PageHost& host, QWidget* parent)
    : ChannelEqPage(host, kChannels, {kControls, kFields, kCrossovers}, parent) {}

}  // namespace orv
