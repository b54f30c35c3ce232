// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's preset files: the dialogs they ask for (answered by the
// test), save and load round trips, refused files with their messages,
// cancelled dialogs, "导出所有" off-line, and loads and the export while
// connected to the virtual processor.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/PresetFolders.h"
#include "app/ProgressWindow.h"
#include "controls/AsciiEdit.h"
#include "controls/BitmapButton.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "link/PendingChanges.h"
#include "pages/SystemPage.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "support/ProcessorLine.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/presets/PresetTestSupport.h"

namespace orv {
namespace {

namespace L = layout;
namespace sys = layout::sys;
using Bytes = std::vector<std::uint8_t>;
using Kind = PresetFileDialog::Kind;
using test::CountCode;
using test::MainWindowHarness;
using test::ProcessorLine;
using test::Pump;
using testing::ClearLinks;
using testing::FillPattern;
using testing::ReadAll;
using testing::ScratchFolder;
using testing::Snapshot;
using testing::WriteAll;

// The conversion goes through a narrow string, which fromStdString reads as UTF-8; the tests' own
// file names are plain ASCII.
QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

MainWindowHarness::Setup InFolder(const ScratchFolder& dir) {
    MainWindowHarness::Setup setup;
    setup.presetFolders = PresetFolders::Prepare(Q(dir.path()));
    return setup;
}

// Writes a name as a mode stores it: a fixed field padded with spaces and without a terminating
// zero. The name may have at most kNameSize characters, because the copy into the local field
// checks no length.
void Name(const ByteArea& mode, const char* name) {
    char field[L::mode::kNameSize];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, name, std::strlen(name));
    mode.Write(L::mode::kName,
               std::span(reinterpret_cast<const std::uint8_t*>(field), sizeof field));
}

// A recognisable mode with its links off, so that loading and saving copy
// it unchanged.
void FillMode(const ByteArea& mode, unsigned seed, const char* name) {
    // The order matters: the pattern covers the mode, so links cleared or a name written before it
    // would be overwritten.
    FillPattern(mode, seed);
    ClearLinks(mode);
    Name(mode, name);
}

// A complete all-modes file: a system block naming mode `current`, 21
// recognisable stored modes "Mode k", the validity byte 1.
Bytes AllModesFileBytes(unsigned seed, std::uint8_t current) {
    // The file is built in an image of its own and then captured, so the window under test has no
    // part in making the bytes it is later compared with.
    ParameterImage scratch;
    scratch.LoadDefaults();
    FillPattern(scratch.SystemBlock(), seed);
    // Set after the pattern, which would otherwise choose the current mode at random, and before
    // the copy below, which takes the system block into the all-modes image as it stands at that
    // moment.
    scratch.SystemBlock().Set(sys::kLastMode, current);
    scratch.AllModes().CopyFrom(L::kAllModesSystem, scratch.SystemBlock(), 0, sys::kSize);
    // Each mode gets its own seed, seed * 100 + k: with seed 3, mode 7 is filled from 307 and mode
    // 8 from 308. With 21 modes the ranges of two different file seeds do not meet, so a mode
    // stored in the wrong place or taken from another file shows up.
    for (int k = 1; k <= static_cast<int>(L::kStoredModeCount); ++k)
        FillMode(scratch.StoredMode(k), seed * 100 + static_cast<unsigned>(k),
                 ("Mode " + std::to_string(k)).c_str());
    scratch.AllModes().Set(L::kAllModesValid, 1);
    return AllModesFile::Capture(scratch);
}

// Copies `size` bytes starting at `from`. The range must lie within `bytes`; nothing here checks
// it.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t size) {
    return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + size));
}

// The reference is taken from the cast without a check, so the page at kSystemTab must be a
// SystemPage.
SystemPage& SystemPageOf(MainWindowHarness& w) {
    return *dynamic_cast<SystemPage*>(w->Page(MainWindow::kSystemTab));
}

// Reads the name from the page's edit field and not from the image, so it also proves that the
// page was refreshed. Trimming drops the spaces Name pads with.
QString ShownName(MainWindowHarness& w) {
    return SystemPageOf(w).TextEdit(SystemPage::kNameEdit)->text().trimmed();
}

TEST(PresetFilesTest, ModeFileSavedThroughTheWindowLoadsBackByteForByte) {
    ScratchFolder dir;
    MainWindowHarness w(InFolder(dir));
    // Both are views into the window's image, not copies: filling them edits the image, and
    // reading them after a load gives what the load left there.
    const ByteArea mode = w.image.CurrentMode(), system = w.image.SystemBlock();
    FillMode(mode, 7, "Round trip");
    FillPattern(system, 8);
    // Captured before the save as the reference for the file's bytes; the array stays as it is
    // when the image changes later.
    const ModeFile::Bytes image = ModeFile::Capture(w.image);

    // The answer has no extension. The save has to add it, which is why the file is looked for as
    // preset.dia and a plain "preset" must not exist.
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "preset"); };
    ASSERT_TRUE(w->SaveModeFile());
    ASSERT_EQ(w.dialogs.size(), 1u);
    const PresetFileDialog::Request& save = w.dialogs[0];
    EXPECT_EQ(save.kind, Kind::Save);
    EXPECT_EQ(save.title, "Export Mode File");
    EXPECT_EQ(save.filter, "Mode files (*.dia)");
    EXPECT_EQ(save.startName, Q(dir / "MusicFile" / "*.dia"));
    EXPECT_EQ(save.extension, ".dia");
    const Bytes saved = ReadAll(dir / "preset.dia");
    EXPECT_EQ(saved, Bytes(image.begin(), image.end())) << "the image byte for byte";
    EXPECT_FALSE(std::filesystem::exists(dir / "preset"));

    // Other settings meanwhile, then the file back: the mode from the file,
    // the system block (master volumes, passwords) as it is now.
    FillMode(mode, 9, "Edited");
    // Seeds 9 and 10 differ from the saved 7 and 8, so after the load the mode can only match if
    // it came from the file, and the system block only if it was left alone.
    FillPattern(system, 10);
    const Bytes systemNow = testing::Bytes(system);
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "preset.dia"); };
    ASSERT_TRUE(w->LoadModeFile());
    ASSERT_EQ(w.dialogs.size(), 2u);
    EXPECT_EQ(w.dialogs[1].kind, Kind::Open);
    EXPECT_EQ(w.dialogs[1].title, "Import Mode File");

    // The expected mode is the file's, with its sum byte recomputed. The sum runs over the whole
    // mode, including the old value at kSum, before that byte is replaced, and keeps the low eight
    // bits: a total of 300 is stored as 44.
    Bytes expected = Slice(saved, ModeFile::kModeOffset, L::mode::kSize);
    unsigned sum = 0;
    for (std::uint8_t b : expected) sum += b;
    expected[L::mode::kSum] = static_cast<std::uint8_t>(sum);
    EXPECT_EQ(testing::Bytes(mode), expected);
    EXPECT_EQ(testing::Bytes(w.image.SentMode()), expected) << "nothing left to send";
    EXPECT_EQ(testing::Bytes(system), systemNow);
    // The load brings the sent copy of the system block level with the current one as well,
    // although the file's system block is not taken over.
    EXPECT_EQ(testing::Bytes(w.image.SentSystem()), systemNow);
    EXPECT_EQ(ShownName(w), "Round trip") << "the shown page refreshed";
    EXPECT_TRUE(w.boxes.empty());

    // Saved again: the same bytes apart from the sum the load stored.
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "again.dia"); };
    ASSERT_TRUE(w->SaveModeFile());
    // Only the mode part is compared, against `expected` and not against the first file, since the
    // sum byte may now differ from the one first saved.
    Bytes again = ReadAll(dir / "again.dia");
    ASSERT_EQ(again.size(), ModeFile::kSize);
    EXPECT_EQ(Slice(again, ModeFile::kModeOffset, L::mode::kSize), expected);
}

// Follows one image through its states: exports are refused while it holds no modes, an import
// fills it, and an export then works without a processor. The file name given for the export again
// lacks its extension.
TEST(PresetFilesTest, AllModesFileLoadedOffLineShowsItsModeAndSavesBackByteForByte) {
    ScratchFolder dir;
    MainWindowHarness w(InFolder(dir));
    const Bytes file = AllModesFileBytes(3, 7);
    WriteAll(dir / "show.dat", file);

    // "导出所有" right after start-up: no modes in the image, nothing happens.
    EXPECT_FALSE(w->ExportAllModes());
    EXPECT_TRUE(w.dialogs.empty());
    EXPECT_FALSE(w->SaveAllModesFile()) << "no all-modes image to save";
    EXPECT_TRUE(w.dialogs.empty());

    // "导入所有" on the system page.
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "show.dat"); };
    SystemPageOf(w).Controls().Button(SystemPage::kImportAllButton)->click();
    // The click's effect is waited for through the event loop, and the recorded dialog is the sign
    // that the import ran.
    ASSERT_TRUE(Pump([&] { return !w.dialogs.empty(); }));
    EXPECT_EQ(w.dialogs[0].kind, Kind::Open);
    EXPECT_EQ(w.dialogs[0].title, "Import All Modes");
    EXPECT_EQ(w.dialogs[0].filter, "All-modes files (*.dat)");
    EXPECT_EQ(w.dialogs[0].startName, Q(dir / "MusicFile" / "*.dat"));
    EXPECT_EQ(testing::Bytes(w.image.AllModes()), file);
    EXPECT_EQ(testing::Bytes(w.image.SystemBlock()), Slice(file, 0, sys::kSize));
    EXPECT_EQ(testing::Bytes(w.image.SentSystem()), Slice(file, 0, sys::kSize));
    // The file's system block names mode 7 as the last one, so the import must copy stored mode 7
    // into the current mode, and the page shows "Mode 7".
    EXPECT_EQ(testing::Bytes(w.image.CurrentMode()), testing::Bytes(w.image.StoredMode(7)));
    EXPECT_EQ(ShownName(w), "Mode 7");
    EXPECT_EQ(w->StatusText(), "Off Line");
    EXPECT_TRUE(w.boxes.empty());

    // Now "导出所有" saves at once, with the system block as it is now.
    const std::uint8_t music = sys::kMuteBit | 12;
    // Changes the system block alone, not the copy of it inside the all-modes image. The export
    // has to refresh that copy first, so the expected file differs from the imported one in this
    // single setting.
    w.image.SystemBlock().Set(sys::kMusicMaster, music);
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "copy"); };
    ASSERT_TRUE(w->ExportAllModes());
    ASSERT_EQ(w.dialogs.size(), 2u);
    EXPECT_EQ(w.dialogs[1].kind, Kind::Save);
    EXPECT_EQ(w.dialogs[1].title, "Export All Modes");
    EXPECT_EQ(w.dialogs[1].extension, ".dat");
    Bytes expected = file;
    expected[L::kAllModesSystem + sys::kMusicMaster] = music;
    const Bytes copy = ReadAll(dir / "copy.dat");
    EXPECT_EQ(copy, expected);
    ASSERT_EQ(copy.size(), L::kAllModesSize);
    // The last byte of the file is the validity byte, which the export must carry along.
    EXPECT_EQ(copy.back(), 1);
}

// Each of the five operations with its dialog cancelled, in both languages:
// the dialog asked in the language of the moment, and nothing changed.
TEST(PresetFilesTest, CancelledDialogsChangeNothing) {
    // A row names the operation as a pointer to a member function, so one loop can run the five
    // operations in two languages, ten dialogs in all. fileAnswer stays unset in this test, which
    // leaves each dialog cancelled.
    struct Case {
        bool (MainWindow::*operation)();
        Kind kind;
        const char* english;
        const char* chinese;
        const char* englishFilter;
        const char* chineseFilter;
    } cases[] = {
        {&MainWindow::SaveModeFile, Kind::Save, "Export Mode File", "导出模式文件",
         "Mode files (*.dia)", "模式文件 (*.dia)"},
        {&MainWindow::LoadModeFile, Kind::Open, "Import Mode File", "导入模式文件",
         "Mode files (*.dia)", "模式文件 (*.dia)"},
        {&MainWindow::SaveAllModesFile, Kind::Save, "Export All Modes", "导出所有模式",
         "All-modes files (*.dat)", "所有模式文件 (*.dat)"},
        {&MainWindow::LoadAllModesFile, Kind::Open, "Import All Modes", "导入所有模式",
         "All-modes files (*.dat)", "所有模式文件 (*.dat)"},
        {&MainWindow::ExportAllModes, Kind::Save, "Export All Modes", "导出所有模式",
         "All-modes files (*.dat)", "所有模式文件 (*.dat)"},
    };
    ScratchFolder dir;
    // Gives the folder a file that a wrong save or removal could touch. The listing below compares
    // names only, not contents.
    WriteAll(dir / "keep.dia", Bytes(ModeFile::kSize, 0x5A));
    MainWindowHarness w(InFolder(dir));
    FillMode(w.image.CurrentMode(), 21, "Kept");
    w.image.SentMode().CopyFrom(w.image.CurrentMode());
    // The all-modes saves ask too; their system part is up to date, as an
    // export off-line makes it.
    w.image.AllModes().Set(L::kAllModesValid, 1);
    w.image.AllModes().CopyFrom(L::kAllModesSystem, w.image.SystemBlock(), 0, sys::kSize);
    // Taken once the image is fully set up; each cancelled operation is compared with this same
    // state, so a change is reported at the operation that made it.
    const Bytes before = Snapshot(w.image);
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // A directory is iterated in no defined order, so the names are sorted before two listings
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = entries();

    for (bool chinese : {false, true}) {
        // The language can only be toggled, so it is switched just when it differs from the one
        // wanted.
        if (w->UiChinese() != chinese) w->ToggleLanguage();
        for (const Case& c : cases) {
            // Cleared for each operation, so that the count of one below means this operation
            // asked exactly once.
            w.dialogs.clear();
            EXPECT_FALSE((*w.window.*c.operation)()) << c.english;
            ASSERT_EQ(w.dialogs.size(), 1u) << c.english;
            const PresetFileDialog::Request& r = w.dialogs[0];
            EXPECT_EQ(r.kind, c.kind) << c.english;
            EXPECT_EQ(r.title, QString::fromUtf8(chinese ? c.chinese : c.english));
            EXPECT_EQ(r.filter, QString::fromUtf8(chinese ? c.chineseFilter : c.englishFilter));
            EXPECT_EQ(r.uiChinese, chinese);
            EXPECT_EQ(Snapshot(w.image), before) << c.english;
        }
    }
    EXPECT_EQ(entries(), files) << "no file written or removed";
    EXPECT_TRUE(w.boxes.empty());
}

// Files that cannot be loaded or saved: the message of each in the language
// of the moment (the two file messages are English only), and the image as
// it was.
TEST(PresetFilesTest, RefusedFilesShowTheirMessageAndLeaveTheImageAlone) {
    enum Op { LoadMode, LoadAll, SaveMode, SaveAll };
    struct Case {
        Op op;
        const char* name;
        int size;  // -1: no file
        bool chinese;
        const char* message;  // null: none
    } cases[] = {
        {LoadMode, "short.dia", 2777, false, "MusicFile read Error"},
        {LoadMode, "short.dia", 2777, true, "音乐文件读错误"},
        {LoadMode, "empty.dia", 0, false, "MusicFile read Error"},
        {LoadMode, "head.dia", 66, true, "音乐文件读错误"},
        {LoadAll, "short.dat", 57018, false, "MusicFile read Error"},
        {LoadAll, "short.dat", 57018, true, "音乐文件读错误"},
        {LoadMode, "missing.dia", -1, false, "File read Error"},
        {LoadMode, "missing.dia", -1, true, "File read Error"},
        {LoadAll, "missing.dat", -1, true, "File read Error"},
        {LoadAll, "modes.bin", 57019, false, nullptr},  // not named ".dat"
        // A failed save gives the system's reason too.
        {SaveMode, "no-folder/preset", -1, false,
         "MusicFile Write Error: No such file or directory"},
        {SaveMode, "no-folder/preset", -1, true,
         "MusicFile Write Error: No such file or directory"},
        {SaveAll, "no-folder/all", -1, true, "MusicFile Write Error: No such file or directory"},
    };
    ScratchFolder dir;
    MainWindowHarness w(InFolder(dir));
    FillMode(w.image.CurrentMode(), 5, "Before");
    w.image.SentMode().CopyFrom(w.image.CurrentMode());
    // Without the validity byte the all-modes save returns before asking for a file, and the
    // SaveAll case would never reach the write error it expects.
    w.image.AllModes().Set(L::kAllModesValid, 1);
    const Bytes before = Snapshot(w.image);
    const Bytes allModes = AllModesFileBytes(4, 2);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.chinese ? " zh" : " en"));
        // A size of 0 still writes a file, so empty.dia exists and gets the read error, while
        // missing.dia with -1 gets the message for a file that cannot be opened. The all-modes
        // cases use the start of a good file: 57018 bytes is one short of the 57019 given to
        // modes.bin, which is refused for its name alone.
        if (c.size >= 0)
            WriteAll(dir / c.name, c.op == LoadAll ? Slice(allModes, 0, std::size_t(c.size))
                                                   : Bytes(std::size_t(c.size), 0x33));
        if (w->UiChinese() != c.chinese) w->ToggleLanguage();
        w.boxes.clear();
        w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / c.name); };
        // Starts as true so that a case whose operation is not run fails the check below.
        bool done = true;
        switch (c.op) {
            case LoadMode:
                done = w->LoadModeFile();
                break;
            case LoadAll:
                done = w->LoadAllModesFile();
                break;
            case SaveMode:
                done = w->SaveModeFile();
                break;
            case SaveAll:
                done = w->SaveAllModesFile();
                break;
        }
        EXPECT_FALSE(done);
        if (c.message) {
            ASSERT_EQ(w.boxes.size(), 1u);
            EXPECT_EQ(w.boxes[0], QString::fromUtf8(c.message));
        } else {
            // This refusal is silent: the load returns false and tells the user nothing.
            EXPECT_TRUE(w.boxes.empty());
        }
        EXPECT_EQ(Snapshot(w.image), before);
    }
}

// The processor of the connected tests: mode 3 current, its stored modes
// recognisable, no links.
void PatternProcessor(VirtualProcessor& p) {
    // Passed to ProcessorLine to prepare the processor's memory before it starts. The window later
    // shows this 3 as the number in its status text.
    p.SystemBlock()[sys::kLastMode] = 3;
    for (int k = 1; k <= static_cast<int>(L::kStoredModeCount); ++k) {
        ParameterImage scratch;
        // Seeds 501 to 521 lie apart from those of the files loaded below (61, and 601 to 621), so
        // a mode the window failed to write is still recognisable as the processor's own.
        FillMode(scratch.CurrentMode(), 500 + static_cast<unsigned>(k),
                 ("Unit " + std::to_string(k)).c_str());
        scratch.CurrentMode().Read(0, p.StoredMode(k));
    }
}

// The read-back has been shown and the progress display is gone. A handled notice stays counted,
// so this marks the first read-back after the start and cannot be used to wait for a later one.
bool Online(MainWindowHarness& w) {
    return w->NoticesHandled(Notice::RefreshAll) > 0 &&
           w->Progress().Shown() == ProgressWindow::Display::None;
}

// An idle link sends these by itself at moments a test does not control, so they must be left out
// before frames are counted or compared by position.
bool IsPoll(const ReceivedFrame& f) {
    return f.code == CmdLevel || f.code == CmdPollA || f.code == CmdPollB;
}

// Frames received from `from` on that are not level polls.
std::vector<ReceivedFrame> SentSince(ProcessorLine& line, std::size_t from) {
    // Works on one copy of the frame list, so frames arriving meanwhile do not disturb the loop.
    // The order of arrival is kept, and a `from` at the end of the list gives an empty result.
    std::vector<ReceivedFrame> sent;
    const std::vector<ReceivedFrame> frames = line.Frames();
    for (std::size_t i = from; i < frames.size(); ++i)
        if (!IsPoll(frames[i])) sent.push_back(frames[i]);
    return sent;
}

TEST(PresetFilesTest, LoadsWhileConnectedReachTheProcessor) {
    ScratchFolder dir;
    // Declared before the window, so that on any return the window is destroyed first and the
    // processor's end of the line outlives it.
    ProcessorLine line(FaultPlan{}, PatternProcessor);
    ASSERT_TRUE(line.Ok());
    MainWindowHarness::Setup setup = InFolder(dir);
    setup.ports = {line.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return Online(w); }));

    // A mode file: one write of the whole mode, nothing through the change
    // detection.
    ParameterImage other;
    other.LoadDefaults();
    FillMode(other.CurrentMode(), 61, "From file");
    other.SystemBlock().CopyFrom(w.image.SystemBlock());
    // Makes the file's music volume its own. If the load took it over, a volume frame would follow
    // the mode write and break the count of one frame.
    other.SystemBlock().Set(sys::kMusicMaster, 1);  // not loaded
    const ModeFile::Bytes modeFile = ModeFile::Capture(other);
    WriteAll(dir / "one.dia", Bytes(modeFile.begin(), modeFile.end()));
    // Marks the end of the frames sent while connecting; the checks look only at what comes after
    // it.
    std::size_t mark = line.Frames().size();
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "one.dia"); };
    ASSERT_TRUE(w->LoadModeFile());
    ASSERT_TRUE(line.WaitFrame(CmdWriteMode, std::chrono::seconds(8)));
    // Waiting for the expected frame alone would miss an extra one sent after it, so the window
    // runs on for a while before the frames are counted.
    test::PumpFor(300);
    std::vector<ReceivedFrame> sent = SentSince(line, mark);
    ASSERT_EQ(sent.size(), 1u) << "only the mode write, code " << int(sent.back().code);
    EXPECT_EQ(sent[0].code, CmdWriteMode);
    // Index 0 addresses the current mode; the stored modes are written under 1 to 21, as the
    // all-modes load below shows.
    EXPECT_EQ(sent[0].index, 0);
    EXPECT_EQ(w->StatusText(), "3:From file") << "the status shows the loaded mode";

    // An all-modes file: 21 mode writes and the system write, counted by
    // the progress bar.
    const Bytes allModes = AllModesFileBytes(6, 12);
    WriteAll(dir / "all.dat", allModes);
    mark = line.Frames().size();
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "all.dat"); };
    ASSERT_TRUE(w->LoadAllModesFile());
    // Checked before events are pumped again: the load has already set the full count and the new
    // status when it returns, while the frames are still going out.
    EXPECT_EQ(w->Progress().ProgressTotal(), 22);
    EXPECT_EQ(w->StatusText(), "12:Mode 12");
    ASSERT_TRUE(line.WaitFrames(
        [&](const auto& frames) {
            // The system write comes last, so its arrival means the mode writes have arrived too.
            // It is counted over the whole connection, which works because nothing before this
            // load writes the system block.
            return frames.size() > mark && CountCode(frames, CmdWriteSystem) == 1;
        },
        std::chrono::seconds(20)));
    ASSERT_TRUE(Pump([&] { return w->Progress().Shown() == ProgressWindow::Display::None; }));
    test::PumpFor(300);
    sent = SentSince(line, mark);
    ASSERT_EQ(sent.size(), 22u);
    // Mode k is expected at position k - 1, so mode 1 is at 0 and mode 21 at 20, which leaves
    // position 21 for the system write.
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(sent[std::size_t(k - 1)].code, CmdWriteMode);
        EXPECT_EQ(sent[std::size_t(k - 1)].index, k);
    }
    EXPECT_EQ(sent[21].code, CmdWriteSystem);
    EXPECT_TRUE(w.boxes.empty());
    // Its acknowledgement confirms the system block: none of its settings waits.
    const auto systemPending = [&] {
        std::vector<std::string> names;
        for (const PendingParameter& p : PendingParameters(w.image))
            if (p.entry->area == ImageBlock::System) names.push_back(p.entry->name);
        return names;
    };
    ASSERT_TRUE(Pump([&] { return systemPending().empty(); }))
        << "still waiting: " << systemPending().front();
    // The window goes first and closes its link, then the processor stops. Only after that is its
    // memory read, when nothing can change it any more.
    w.window.reset();
    line.Stop();
    for (int k = 1; k <= 21; ++k) {
        const auto stored = line.Processor().StoredMode(k);
        EXPECT_EQ(
            Bytes(stored.begin(), stored.end()),
            Slice(allModes, L::kAllModesSystem + sys::kSize + std::size_t(k - 1) * L::mode::kSize,
                  L::mode::kSize))
            << k;
    }
    const auto unitSystem = line.Processor().SystemBlock();
    EXPECT_EQ(unitSystem[sys::kMusicMaster], allModes[sys::kMusicMaster]);
}

TEST(PresetFilesTest, ExportOnLineReadsEveryModeThenSavesWhatTheProcessorHolds) {
    ScratchFolder dir;
    ProcessorLine line(FaultPlan{}, PatternProcessor);
    ASSERT_TRUE(line.Ok());
    MainWindowHarness::Setup setup = InFolder(dir);
    setup.ports = {line.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return Online(w); }));
    // Connecting alone does not fill the all-modes image, so the export below really has to fetch
    // the modes first.
    EXPECT_FALSE(AllModesFile::IsValid(w.image));

    w.fileAnswer = [&](const PresetFileDialog::Request&) { return Q(dir / "unit"); };
    SystemPageOf(w).Controls().Button(SystemPage::kExportAllButton)->click();
    EXPECT_TRUE(w.dialogs.empty()) << "the save waits for the modes";
    // One step for each stored mode; unlike the load, which counts 22, the export adds no step for
    // the system block.
    EXPECT_EQ(w->Progress().ProgressTotal(), 21);
    // The save dialog opens only once the modes have been read, so this wait covers the whole
    // transfer and gets a longer limit.
    ASSERT_TRUE(Pump([&] { return !w.dialogs.empty(); }, 20000));
    EXPECT_EQ(w.dialogs[0].kind, Kind::Save);
    EXPECT_EQ(w.dialogs[0].title, "Export All Modes");
    EXPECT_EQ(w->NoticesHandled(Notice::AllModesReceived), 1);
    EXPECT_TRUE(w.boxes.empty());
    w.window.reset();
    line.Stop();
    // Compares the whole file with the processor's own all-modes image, system block and validity
    // byte included, not just the modes that were read.
    EXPECT_EQ(ReadAll(dir / "unit.dat"), line.Processor().AllModesImage());
}

}  // namespace
}  // namespace orv
