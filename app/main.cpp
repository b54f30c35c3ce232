// SPDX-License-Identifier: GPL-3.0-or-later
// orv: the tuning tool's main window. Start-up in this order: the toolkit, the
// USB bridge layer (once), the parameter image with its defaults, the preset
// folders, the system's default locale; then the main window, which starts the
// connect flow as soon as the event loop runs. When the window closes the
// link workers end and both devices close before the program exits.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AppSettings.h"
#include "app/AppStyle.h"
#include "app/EndSignals.h"
#include "app/MainWindow.h"
#include "app/PresetFolders.h"
#include "app/SimulatorProcess.h"
#include "app/StartOptions.h"
#include "app/StartupProbe.h"
#include "eqview/ChainOverlay.h"
#include "eqview/FitDialog.h"
#include "eqview/MeasurementWindow.h"
#include "image/CurveModels.h"
#include "link/trace/FrameTrace.h"
#include "link/LinkError.h"
#include "image/ParameterEdit.h"
#include "image/ParameterImage.h"
#include "link/usb/HidapiDevice.h"
#include "pages/OutputPage.h"

namespace {

// --help and --version are answered before the window system is reached, so
// that they work without a display: the command line is read once with a
// QCoreApplication, and the exit code is returned when the answer was one of
// them. Any other command line is read again (and its errors reported) once
// QApplication has taken its own options (-platform, -style, ...) out of it.
std::optional<int> AnswerWithoutWindowSystem(int& argc, char** argv) {
    QCoreApplication core(argc, argv);
    orv::StartOptions ignored;
    const auto parsed = orv::StartOptions::Parse(QCoreApplication::arguments(), ignored);
    if (!parsed.ok || !parsed.exit) return std::nullopt;
    std::fputs(qPrintable(parsed.output), stdout);
    return 0;
}

bool StartsInChinese() {
    return orv::MainWindow::LanguageRule(orv::AppSettings::LanguageRule(), QLocale::system())
        .uiChinese;
}

// Qt's offscreen and minimal platforms show their windows to nobody: a modal
// box there could never be answered.
bool WindowsAreSeen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Opens the trace asked for with --trace. When it cannot be opened the user
// is told why, in the language the window would start in, and the program
// ends: a support session without its trace would be lost. On a platform
// whose windows nobody sees the message goes to standard error only, so that
// the program does end.
bool OpenTrace(orv::FrameTrace& trace, const std::string& path) {
    const int error = trace.Open(path);
    if (error == 0) return true;
    const bool chinese = StartsInChinese();
    const QString text = QString::fromStdString(
        orv::TraceOpenMessage(path, error).In(chinese));
    std::fprintf(stderr, "orv: %s\n", qPrintable(text));
    if (!WindowsAreSeen()) return false;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(orv::kLinkMessageCaption), text,
                    QMessageBox::NoButton);
    box.addButton(chinese ? QString::fromUtf8("确定") : QStringLiteral("OK"),
                  QMessageBox::AcceptRole);
    box.exec();
    return false;
}

// Declared between the trace and the window, it runs once the window's link
// has closed and before the trace ends: says on standard error when frames
// could not be written to the trace (a full disk), so that a trace with gaps
// is not sent as a whole one.
class TraceWriteReport {
public:
    explicit TraceWriteReport(orv::FrameTrace& trace) : trace_(trace) {}
    ~TraceWriteReport() {
        if (!trace_.IsOpen()) return;
        trace_.Flush();
        if (const int error = trace_.WriteError())
            std::fprintf(stderr, "orv: %s\n",
                         orv::MessageFor(orv::LinkError::TraceWriteFailed, trace_.Path(), error)
                             .In(StartsInChinese())
                             .c_str());
    }
    TraceWriteReport(const TraceWriteReport&) = delete;
    TraceWriteReport& operator=(const TraceWriteReport&) = delete;

private:
    orv::FrameTrace& trace_;
};

}  // namespace

int main(int argc, char** argv) {
    // A trace's times count from here.
    const auto started = std::chrono::steady_clock::now();
    QCoreApplication::setOrganizationName(QStringLiteral("Orv"));
    QCoreApplication::setApplicationName(QStringLiteral("Orv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
    // The installed desktop entry's name, so that the desktop shows the window
    // under its entry and icon (Wayland's app id, the window's desktop file).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.orv.Orv"));
    if (const std::optional<int> code = AnswerWithoutWindowSystem(argc, argv)) return *code;

    QApplication app(argc, argv);
    orv::StartOptions start;
    const auto parsed = orv::StartOptions::Parse(QApplication::arguments(), start);
    if (!parsed.ok) {
        std::fprintf(stderr, "orv: %s\nTry 'orv --help'.\n", qPrintable(parsed.error));
        return 2;
    }
    if (parsed.exit) {
        std::fputs(qPrintable(parsed.output), stdout);
        return 0;
    }
    orv::AppStyle::Apply(app);
    // From here on a signal to end quits as the window's close does, so the
    // link closes and the port's lock goes.
    const orv::EndSignals endSignals;

    // Declared before the window, so it writes out the last frames once the
    // window's link has closed.
    orv::FrameTrace trace(started);
    if (!start.trace.empty() && !OpenTrace(trace, start.trace)) return 1;
    const TraceWriteReport traceReport(trace);

    // Declared before the window, so it ends after the window's link closed.
    // It is started here and its device path read further on, so that it
    // gets going while the image and the curve models are made.
    orv::SimulatorProcess simulator;
    QString simulatorError =
        QStringLiteral("orv-sim not found beside %1").arg(QApplication::applicationDirPath());
    bool simulatorLaunched = false;
    if (start.simulator) {
        const QString program =
            orv::SimulatorProcess::FindProgram(QApplication::applicationDirPath());
        simulatorLaunched = !program.isEmpty() && simulator.Launch(program, {}, &simulatorError);
    }

    // The USB bridge layer, once for the whole run.
    orv::HidapiDevice usbDevice;

    orv::ParameterImage image;
    image.LoadDefaults(orv::AppSettings::Defaults());
    orv::CurveModels models(image);

    orv::MainWindow::Options options;
    options.presetFolders = orv::PresetFolders::Prepare(QDir::currentPath());
    options.systemLocale = QLocale::system();
    options.usbDevice = &usbDevice;
    if (trace.IsOpen()) options.trace = &trace;
    if (orv::AppSettings::StrictPacing()) {
        orv::Pacing pacing;
        pacing.strictPacing = true;
        options.pacing = pacing;
    }

    if (start.simulator) {
        if (!simulatorLaunched || !simulator.WaitForDevicePath(&simulatorError)) {
            std::fprintf(stderr, "orv: %s\n", qPrintable(simulatorError));
            return 1;
        }
        std::fprintf(stderr, "orv: virtual processor on %s\n", simulator.DevicePath().c_str());
        options.extraPorts.push_back(simulator.DevicePath());
    }
    for (const std::string& port : start.ports) options.extraPorts.push_back(port);
    for (const std::string& port : orv::AppSettings::ExtraPorts())
        options.extraPorts.push_back(port);

    options.openDifferences = start.showDifferences;

    orv::MainWindow window(image, models, std::move(options));
    if (start.tab >= 0) window.SelectTab(start.tab);
    // The hidden --set edits: at once, or with --reconnect off-line after the
    // first read-back, followed by a connect that meets them.
    const auto makeEdits = [&] {
        for (const orv::StartOptions::Edit& edit : start.edits)
            orv::EditParameter(image, *edit.entry, edit.raw, &window.Link().linkLock);
        // The image was written directly, not through a control: the curves
        // are rebuilt from it, as after a file load, so the graph shows them.
        models.RebuildAll();
        window.RefreshShownPage();
    };
    if (!start.reconnect) makeEdits();
    if (start.outputGraph.set) {
        const orv::StartOptions::OutputGraph& g = start.outputGraph;
        // One page serves the five output tabs.
        if (auto* page = dynamic_cast<orv::OutputPage*>(window.Page(orv::OutputPage::kFirstTab)))
            page->ShowResponse(static_cast<orv::ResponseView>(g.view), g.chain, g.from,
                               g.sumOutputs);
    }
    if (start.reconnect)
        QObject::connect(
            &window, &orv::MainWindow::modeShown, &window,
            [&, done = false]() mutable {
                if (std::exchange(done, true)) return;
                window.ConnectToggle();
                makeEdits();
                window.ConnectToggle();
            },
            Qt::QueuedConnection);
    if (!start.measurements.isEmpty())
        QTimer::singleShot(0, &window, [&] {
            orv::MeasurementWindow* shown = window.OpenMeasurements(start.measurements);
            if (!shown) return;
            const QRect screen = window.screen()->availableGeometry();
            shown->adjustSize();
            // Beside and below the window, leaving the graph's curves in sight.
            shown->move(screen.right() - shown->width() - 8,
                        screen.bottom() - shown->height() - 8);
            if (!start.openFit) return;
            if (orv::FitDialog* fit = shown->OpenFit()) {
                fit->adjustSize();
                fit->move(screen.left() + 8, screen.bottom() - fit->height() - 8);
            }
        });
    if (!start.screenshot.isEmpty() || start.measureStartup)
        new orv::StartupProbe(window, start.screenshot, start.measureStartup,
                              start.screenshotAfterMs);
    window.show();
    const int code = endSignals.Received() != 0 ? 0 : app.exec();
    // Said as orv-cli says it; the window, its link and the trace end on return.
    return endSignals.Received() != 0 ? 128 + endSignals.Received() : code;
}
