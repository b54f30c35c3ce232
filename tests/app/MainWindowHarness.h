// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the program builds it, for tests on the offscreen
// platform: the real image, curve models, link, connect flow and progress
// window. The system lists no serial ports and there is no USB bridge, so the
// only candidates are the extra ports a test names (pseudo-terminals); message
// boxes are recorded instead of shown, and the link runs ten times faster.
// The preset-file dialogs are recorded and answered by `fileAnswer` (unset:
// cancelled), and so is the compare table (`compareAnswer`), so no test waits
// on a modal dialog. The reconnect question is recorded and answered by
// `reconnectAnswer` (unset: the processor's values, as a read-back always
// gave them).

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "sim/FakeHidDevice.h"

namespace orv::test {

// Runs the window thread's events until `done` holds or `timeoutMs` passed.
inline bool Pump(const std::function<bool()>& done, int timeoutMs = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs the events for `ms` milliseconds.
inline void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class MainWindowHarness {
public:
    static constexpr std::chrono::milliseconds kAnswerWait{1000};
    struct Setup {
        std::vector<std::string> ports;
        bool connectAtStart = false;
        // How long a shown window's connect at start waits for its first paint.
        std::chrono::milliseconds connectPaintWait{std::chrono::hours(1)};
        int languageRule = 0;
        QLocale systemLocale{QLocale::C};
        QSize screen{1600, 900};
        int pacingScale = 10;
        PresetFolders presetFolders;
        // The clock that ends key and wheel bursts; unset: the steady clock.
        GestureMarks::Clock gestureClock;
        // The real reconnect question, for a test that answers it with
        // ModalAnswers.
        bool realReconnectQuestion = false;
    };

    MainWindowHarness() : MainWindowHarness(Setup{}) {}
    explicit MainWindowHarness(const Setup& setup)
        : usbDevice(std::vector<FakeHidDevice::Entry>{}) {
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        MainWindow::Options options;
        options.extraPorts = setup.ports;
        options.enumerator =
            PortEnumerator([](std::vector<PortEnumerator::ListedPort>& ports, std::string&) {
                ports.clear();
                return true;
            });
        options.usbDevice = &usbDevice;
        options.languageRule = setup.languageRule;
        options.systemLocale = setup.systemLocale;
        options.screenSize = setup.screen;
        options.connectAtStart = setup.connectAtStart;
        options.connectPaintWait = setup.connectPaintWait;
        Pacing pacing = Pacing{}.Scaled(setup.pacingScale);
        // The pauses are scaled down, but the wait for an answer stays longer
        // than a busy machine may keep the virtual processor's thread from
        // running: scaled too, a processor delayed a few hundred milliseconds
        // would be taken for one that does not answer. A wait ends as soon as
        // the answer arrives, so this costs time only where a processor
        // really is silent.
        pacing.serialAnswerWait = std::max(pacing.serialAnswerWait, kAnswerWait);
        pacing.serialReplyWait = std::max(pacing.serialReplyWait, kAnswerWait);
        pacing.serialReplyTimeout = Pacing{}.serialReplyTimeout;
        options.pacing = pacing;
        options.messageBox = [this](const QString& text, const QString&) { boxes.push_back(text); };
        options.presetFolders = setup.presetFolders;
        options.gestureClock = setup.gestureClock;
        options.fileDialog = [this](const PresetFileDialog::Request& request) {
            dialogs.push_back(request);
            return fileAnswer ? fileAnswer(request) : QString();
        };
        options.compareDialog = [this](const std::vector<ParameterDifference>& differences,
                                       const QString& otherName) {
            return compareAnswer ? compareAnswer(differences, otherName)
                                 : TuningCompare::CompareAnswer();
        };
        if (!setup.realReconnectQuestion)
            options.reconnectQuestion = [this](const ReconnectQuestion& question) {
                reconnectQuestions.push_back(question);
                return reconnectAnswer
                           ? reconnectAnswer(question)
                           : std::optional<ReconnectChoice>(ReconnectChoice::UseProcessor);
            };
        window = std::make_unique<MainWindow>(image, *models, std::move(options));
    }
    ~MainWindowHarness() {
        window.reset();
        models.reset();
    }

    MainWindow& operator*() { return *window; }
    MainWindow* operator->() { return window.get(); }

    ParameterImage image;
    FakeHidDevice usbDevice;
    std::unique_ptr<CurveModels> models;
    std::vector<QString> boxes;
    std::vector<PresetFileDialog::Request> dialogs;
    std::function<QString(const PresetFileDialog::Request&)> fileAnswer;
    // Answers the compare table (unset: cancelled).
    TuningCompare::CompareDialogFunction compareAnswer;
    // The reconnect questions asked, and who answers them.
    std::vector<ReconnectQuestion> reconnectQuestions;
    std::function<std::optional<ReconnectChoice>(const ReconnectQuestion&)> reconnectAnswer;
    std::unique_ptr<MainWindow> window;
};

}  // namespace orv::test
