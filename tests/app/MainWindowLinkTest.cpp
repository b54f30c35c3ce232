// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's link to the virtual processor on pseudo-terminals: the
// connect flow at start-up, the read-back shown in the status label and the
// master bar, master-volume edits reaching the processor, a link that breaks,
// and the orv-sim program end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/ProgressWindow.h"
#include "app/SimulatorProcess.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/LevelMeter.h"
#include "controls/ValueLabel.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "link/serial/SerialPortLock.h"
#include "pages/SystemPage.h"
#include "support/ProcessorLine.h"
#include "support/PtyPair.h"
#include "support/ScratchFolder.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

namespace sys = layout::sys;
using test::CountCode;
using test::MainWindowHarness;
using test::ProcessorLine;
using test::Pump;

QString BuildDir() {
    const char* dir = std::getenv("ORV_BUILD_DIR");
    return QString::fromLocal8Bit(dir ? dir : ".");
}

// The processor of these tests: mode F1 named "Karaoke night", music muted
// at 33 with a maximum of 50.
void KaraokeProcessor(VirtualProcessor& p) {
    p.SystemBlock()[sys::kLastMode] = 17;
    p.SystemBlock()[sys::kMusicMaster] = sys::kMuteBit | 33;
    p.SystemBlock()[sys::kMusicMax] = 50;
    std::memcpy(p.CurrentMode().data(), "  Karaoke night     ", 20);
}

bool ReadBackShown(MainWindowHarness& w) {
    return w->NoticesHandled(Notice::RefreshAll) > 0 &&
           w->Progress().Shown() == ProgressWindow::Display::None;
}

TEST(MainWindowLinkTest, SilentPortThenLivePortGoesOnlineAndShowsTheProcessor) {
    test::PtyPair silent;
    ProcessorLine live(FaultPlan{}, KaraokeProcessor);
    ASSERT_TRUE(silent.Ok() && live.Ok());
    MainWindowHarness::Setup setup;
    setup.ports = {silent.SlavePath(), live.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    w->show();

    ASSERT_TRUE(Pump([&] { return w->Progress().Shown() == ProgressWindow::Display::Lookup; }));
    ASSERT_TRUE(Pump([&] { return ReadBackShown(w); }));
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.front().toStdString();
    EXPECT_EQ(w->NoticesHandled(Notice::LinkFailed), 1);
    EXPECT_EQ(w->Flow().SerialPortName(), live.Path());
    EXPECT_EQ(w->StatusText(), "F1:Karaoke night");
    EXPECT_EQ(w->ConnectButton().text(), "Disconnect");
    EXPECT_EQ(w->MasterSlider(MainWindow::kMusic).GetPos(), 33);
    EXPECT_EQ(w->MasterValue(MainWindow::kMusic).GetValue(), 33);
    EXPECT_TRUE(w->MasterMute(MainWindow::kMusic).GetChecked());
    EXPECT_EQ(w->Progress().ProgressTotal(), 24) << "22 names, the system block, the mode";

    // Disconnect: off-line without a message.
    w->ConnectToggle();
    EXPECT_EQ(w->StatusText(), "Off Line");
    EXPECT_TRUE(w.boxes.empty());
}

TEST(MainWindowLinkTest, MasterVolumeEditsReachTheProcessorAsOneFrameEach) {
    ProcessorLine line(FaultPlan{}, KaraokeProcessor);
    ASSERT_TRUE(line.Ok());
    MainWindowHarness::Setup setup;
    setup.ports = {line.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return ReadBackShown(w); }));
    auto volumeFrames = [&] { return CountCode(line.Frames(), CmdMasterVolume); };
    EXPECT_EQ(volumeFrames(), 0) << "nothing is sent back from the read-back";

    // The thumb to the end: clamped to the maximum 50, unmuted.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&w->MasterSlider(MainWindow::kMusic), &end);
    // The slider's notice is posted: the window thread keeps running meanwhile.
    ASSERT_TRUE(Pump([&] { return volumeFrames() == 1; }));
    // Mute the mic channel.
    w->MasterMute(MainWindow::kMic).click();
    ASSERT_TRUE(Pump([&] { return volumeFrames() == 2; }));
    test::PumpFor(200);
    w.window.reset();
    line.Stop();

    std::vector<ReceivedFrame> volumes;
    for (const ReceivedFrame& f : line.Frames())
        if (f.code == CmdMasterVolume) volumes.push_back(f);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].index, 0) << "music";
    EXPECT_EQ(volumes[0].bytes.at(6), 50);
    EXPECT_EQ(volumes[1].index, 1) << "mic";
    EXPECT_EQ(volumes[1].bytes.at(6), sys::kMuteBit | 60);
    EXPECT_EQ(line.Processor().SystemBlock()[sys::kMusicMaster], 50);
}

TEST(MainWindowLinkTest, ProcessorFallingSilentWhileOnlineGoesOffLineWithOneMessage) {
    ProcessorLine line(FaultPlan{}, KaraokeProcessor);
    ASSERT_TRUE(line.Ok());
    MainWindowHarness::Setup setup;
    setup.ports = {line.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return ReadBackShown(w); }));
    ASSERT_TRUE(Pump([&] { return CountCode(line.Frames(), CmdPollA) > 0; })) << "polling";
    line.FallSilent();
    ASSERT_TRUE(Pump([&] { return !w->LinkOpen(); }, 10000));
    // The message is posted as the link closes; then a moment for a second one.
    ASSERT_TRUE(Pump([&] { return !w.boxes.empty(); }));
    test::PumpFor(50);
    ASSERT_EQ(w.boxes.size(), 1u);
    // It names the port and what went unanswered: the level poll.
    EXPECT_EQ(w.boxes[0].toStdString(),
              "The link to the processor on " + line.Path() +
                  " broke while reading the levels: no answer came.");
    EXPECT_EQ(w->StatusText(), "Off Line");
    EXPECT_EQ(w->Progress().Shown(), ProgressWindow::Display::None);
    // The values stay on screen.
    EXPECT_EQ(w->MasterSlider(MainWindow::kMusic).GetPos(), 33);
    EXPECT_EQ(w.image.SystemBlock().Get(sys::kLastMode), 17);
}

// The level meters show the processor's levels only while the link is open:
// a disconnect or a link that breaks darkens every segment and lamp, also
// when another page was shown at the time.
TEST(MainWindowLinkTest, TheMetersGoDarkWhenTheLinkCloses) {
    struct Case {
        const char* name;
        bool lost;  // the processor falls silent; otherwise the user disconnects
        int tabShown;
    };
    for (const Case& c : {Case{"disconnect", false, MainWindow::kSystemTab},
                          Case{"disconnect on another page", false, 0},
                          Case{"link lost", true, MainWindow::kSystemTab}}) {
        ProcessorLine line(FaultPlan{}, KaraokeProcessor);
        ASSERT_TRUE(line.Ok());
        MainWindowHarness::Setup setup;
        setup.ports = {line.Path()};
        setup.connectAtStart = true;
        MainWindowHarness w(setup);
        auto* page = static_cast<SystemPage*>(w->Page(MainWindow::kSystemTab));
        const auto lit = [&] {
            int segments = 0;
            for (int i = 0; i < 12; ++i) segments += page->Meter(i)->LitCount();
            return segments;
        };
        ASSERT_TRUE(Pump([&] { return ReadBackShown(w); })) << c.name;
        ASSERT_TRUE(Pump([&] { return lit() > 0; })) << c.name << ": the levels show";
        w->SelectTab(c.tabShown);
        if (!c.lost) {
            w->ConnectToggle();
        } else {
            line.FallSilent();
            ASSERT_TRUE(Pump([&] { return !w->LinkOpen(); }, 10000)) << c.name;
        }
        ASSERT_FALSE(w->LinkOpen());
        w->SelectTab(MainWindow::kSystemTab);
        EXPECT_EQ(lit(), 0) << c.name;
        for (int i = 0; i < 12; ++i)
            EXPECT_FALSE(page->Meter(i)->IsLit(LevelMeter::kLimitSegment)) << c.name << " " << i;
    }
}

TEST(MainWindowLinkTest, TheOrvSimProgramWithTheRealPacing) {
    SimulatorProcess sim;
    const QString program = SimulatorProcess::FindProgram(BuildDir() + "/app");
    ASSERT_FALSE(program.isEmpty()) << "orv-sim beside the build's app/ folder";
    QString error;
    ASSERT_TRUE(sim.Start(program, {}, &error)) << error.toStdString();
    MainWindowHarness::Setup setup;
    setup.ports = {sim.DevicePath()};
    setup.connectAtStart = true;
    setup.pacingScale = 1;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return ReadBackShown(w); }, 20000));
    EXPECT_TRUE(w.boxes.empty());
    EXPECT_EQ(w->StatusText(), "1:MODE 01");
    EXPECT_EQ(w->MasterValue(MainWindow::kMic).GetValue(), 60);
    EXPECT_EQ(w->MasterValue(MainWindow::kEffect).GetValue(), 50);
    w.window.reset();  // workers end and the port closes before the program goes
    EXPECT_TRUE(sim.Running());
    sim.Stop();
    EXPECT_FALSE(sim.Running());
}

// orv as a user starts it, on the offscreen platform, with a scratch folder
// of its own (removed afterwards) as its working folder, where it makes its
// "Mode" folder, and as its settings folder (XDG_CONFIG_HOME): runs beside it
// (other test programs, other builds on the machine) share neither. The C
// locale keeps the system's reasons in its messages in English.
class OrvRun {
public:
    // Far above any real run; it only turns a hang into a failure.
    static constexpr int kMustEndWithinMs = 30000;

    OrvRun() { environment_.insert("LC_ALL", "C.UTF-8"); }

    bool Made() const { return folder_.Made(); }
    QString Folder() const { return QString::fromStdString(folder_.Path().string()); }

    // Writes orv's settings file (QSettings' Orv/Orv.conf) with `text`.
    bool Settings(const QByteArray& text) const {
        const QString config = Folder() + "/config";
        QDir().mkpath(config + "/Orv");
        QFile file(config + "/Orv/Orv.conf");
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // Runs orv with `arguments` and waits for it to end; false when it did not
    // start or did not end.
    bool Run(const QStringList& arguments) {
        environment_.insert("XDG_CONFIG_HOME", Folder() + "/config");
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(Folder());
        process.start(BuildDir() + "/app/orv", arguments);
        if (!process.waitForStarted(kMustEndWithinMs) || !process.waitForFinished(kMustEndWithinMs))
            return false;
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        err = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit;
    }
    // Starts orv with `arguments` and leaves it running.
    bool Start(const QStringList& arguments) {
        environment_.insert("XDG_CONFIG_HOME", Folder() + "/config");
        process.setProcessEnvironment(environment_);
        process.setWorkingDirectory(Folder());
        process.start(BuildDir() + "/app/orv", arguments);
        return process.waitForStarted(kMustEndWithinMs);
    }
    int ExitCode() const { return process.exitCode(); }

    QProcess process;
    QString out;
    QString err;

private:
    testing::ScratchFolder folder_{"orv-window-"};
    QProcessEnvironment environment_ = [] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }();
};

TEST(MainWindowLinkTest, OrvWithTheBuiltInProcessorStartsReadsBackAndQuits) {
    OrvRun orv;
    ASSERT_TRUE(orv.Made());
    ASSERT_TRUE(orv.Run({"--sim", "--measure-startup"})) << orv.process.errorString().toStdString();
    const QString& out = orv.out;
    EXPECT_EQ(orv.ExitCode(), 0) << out.toStdString() << orv.err.toStdString();
    EXPECT_TRUE(out.contains("first-paint-epoch-ms ")) << out.toStdString();
    EXPECT_TRUE(out.contains("read-back-complete 1")) << out.toStdString();
    const QRegularExpression rss("rss-kb-after-read-back ([0-9]+)");
    const auto match = rss.match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_GT(match.captured(1).toLong(), 1000) << "resident memory in kilobytes";
    EXPECT_TRUE(QDir(orv.Folder()).exists("Mode"));
}

// orv --trace: the frames of the read-back are appended to the file, the
// processor's system block (its passwords) without its bytes.
TEST(MainWindowLinkTest, OrvTracesTheFramesOfItsReadBack) {
    OrvRun orv;
    ASSERT_TRUE(orv.Made());
    const QString trace = orv.Folder() + "/trace.txt";
    {
        QFile earlier(trace);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("earlier run\n");
    }
    ASSERT_TRUE(orv.Run({"--sim", "--measure-startup", "--trace", trace}))
        << orv.process.errorString().toStdString();
    EXPECT_EQ(orv.ExitCode(), 0) << orv.err.toStdString();

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 50) << text.toStdString();
    EXPECT_EQ(lines.takeFirst(), "earlier run") << "the trace is appended";
    const auto count = [&](const QString& pattern) {
        return lines.filter(QRegularExpression(pattern)).size();
    };
    // The port the frames went through, then the frames.
    EXPECT_TRUE(QRegularExpression("^# serial port /dev/\\S+ opened$").match(lines.takeFirst()).hasMatch());
    EXPECT_TRUE(lines.front().endsWith(" tx CmdHandshake 0 3 ok ff5503007f0082"))
        << lines.front().toStdString();
    EXPECT_EQ(count("^\\d+\\.\\d{3} (tx|rx) \\S+ (\\d+|-) \\d+ (ok|bad) ([0-9a-f]+|-)$"),
              lines.size())
        << "every line in the trace format";
    EXPECT_EQ(count(" tx CmdReadName "), 22);
    EXPECT_EQ(count(" rx CmdReadSystem - 68 ok -$"), 1);
    EXPECT_FALSE(text.contains("31323334313233343536")) << "the processor's passwords";
}

// orv --trace with a trace that fails. One that cannot be opened is reported
// on standard error in the language of the user's settings, and orv ends
// with 1 before it starts the virtual processor (on the offscreen platform
// without a message box nobody could answer). One that cannot be written (a
// full disk) is reported when orv ends, after a read-back as usual.
TEST(MainWindowLinkTest, OrvReportsATraceThatFails) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char* name;
        QString trace;  // %1: the run's folder
        QByteArray settings;
        int exitCode;
        QString message;  // %1: the trace
        bool readBack;
    };
    const Case cases[] = {
        {"a folder that does not exist", "%1/no-such-folder/trace.txt", "", 1,
         "orv: The trace file %1 cannot be opened: No such file or directory\n", false},
        {"a folder, in Chinese", "%1", "[ui]\nlanguageRule=1\n", 1,
         QString::fromUtf8("orv: 无法打开跟踪文件 %1：Is a directory\n"), false},
        {"a full disk", "/dev/full", "", 0,
         "orv: Writing the trace file %1 failed: No space left on device\n", true},
        // Nobody reads it: opening it to write would wait for a reader.
        {"a FIFO", "%1/trace.fifo", "", 1,
         "orv: The trace file %1 is not a regular file or a device\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvRun orv;
        ASSERT_TRUE(orv.Made());
        ASSERT_TRUE(orv.Settings(c.settings));
        const QString trace = c.trace.contains("%1") ? c.trace.arg(orv.Folder()) : c.trace;
        if (trace.endsWith(".fifo")) {
            ASSERT_EQ(::mkfifo(trace.toLocal8Bit().constData(), 0600), 0);
        }
        ASSERT_TRUE(orv.Run({"--sim", "--measure-startup", "--trace", trace}))
            << orv.process.errorString().toStdString();
        EXPECT_EQ(orv.ExitCode(), c.exitCode) << orv.err.toStdString();
        EXPECT_TRUE(orv.err.contains(c.message.arg(trace))) << orv.err.toStdString();
        EXPECT_EQ(orv.err.contains("virtual processor on"), c.readBack) << orv.err.toStdString();
        EXPECT_EQ(orv.out.contains("read-back-complete 1"), c.readBack) << orv.out.toStdString();
    }
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id a lock file names ("" when there is none).
std::string HolderOf(const std::filesystem::path& file) {
    const std::string text = Slurp(file);
    const auto begin = text.find_first_not_of(" \n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \n") + 1 - begin);
}

// A signal to end orv (a service manager's SIGTERM, Ctrl+C in the terminal it
// runs from, the terminal closing) quits it as closing the window does: the
// link closes and the port's lock file goes. It may come while the window is
// still being made and the link not yet opened (just after the virtual
// processor named its terminal) or once the link holds the port.
TEST(MainWindowLinkTest, OrvEndsCleanlyOnASignal) {
    struct Case {
        int signal;
        bool afterTheLock;
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGTERM, true}, Case{SIGINT, false},
                         Case{SIGINT, true}, Case{SIGHUP, false}, Case{SIGHUP, true}}) {
        const int signal = c.signal;
        SCOPED_TRACE(::testing::Message() << "signal " << signal
                                        << (c.afterTheLock ? " after the lock" : " at start"));
        OrvRun orv;
        ASSERT_TRUE(orv.Made());
        ASSERT_TRUE(orv.Start({"--sim"})) << orv.process.errorString().toStdString();
        // The virtual processor's line, then orv's lock on it.
        orv.process.setReadChannel(QProcess::StandardError);
        QString err;
        const QRegularExpression line("virtual processor on (\\S+)");
        QRegularExpressionMatch match;
        while (!(match = line.match(err)).hasMatch() &&
               orv.process.waitForReadyRead(OrvRun::kMustEndWithinMs))
            err += QString::fromLocal8Bit(orv.process.readAllStandardError());
        ASSERT_TRUE(match.hasMatch()) << err.toStdString();
        const auto lockFile = SerialPortLock().LockFileFor(match.captured(1).toStdString());
        const std::string pid = std::to_string(orv.process.processId());
        if (c.afterTheLock) {
            ASSERT_TRUE(Pump([&] { return HolderOf(lockFile) == pid; },
                             OrvRun::kMustEndWithinMs))
                << "orv never locked the port";
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(orv.process.processId()), signal), 0);
        ASSERT_TRUE(orv.process.waitForFinished(OrvRun::kMustEndWithinMs))
            << orv.process.readAllStandardError().toStdString();
        EXPECT_EQ(orv.process.exitStatus(), QProcess::NormalExit) << "ended without cleaning up";
        EXPECT_EQ(orv.ExitCode(), 128 + signal);
        // The virtual processor's terminal ends with orv, and another test
        // running beside this one may be given the same terminal and lock it
        // at once: what must be gone is orv's lock, not every lock of that
        // name.
        EXPECT_NE(HolderOf(lockFile), pid) << "orv left its lock file behind";
    }
}

TEST(MainWindowLinkTest, OrvRefusesABadCommandLine) {
    OrvRun orv;
    ASSERT_TRUE(orv.Made());
    ASSERT_TRUE(orv.Run({"--port"})) << orv.process.errorString().toStdString();
    EXPECT_EQ(orv.ExitCode(), 2);
    EXPECT_TRUE(orv.err.contains("port"));
}

}  // namespace
}  // namespace orv
