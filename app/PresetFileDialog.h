// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs of the preset files. A request says what the
// dialog asks for; Run shows the platform's standard file dialog for it and
// answers the chosen path, or an empty string when the user cancelled. The
// main window asks through a replaceable function (MainWindow::Options) so that
// tests answer the dialogs themselves and never wait on a modal one.
//
// The dialog starts in the folder of the start name ("…/MusicFile/*.dia"),
// or in the working directory above it while that folder does not exist, and
// filters by the start name's pattern. Opening takes only an existing file.
// Saving confirms before an existing file is replaced, asking about the file
// the save will really write (PresetSaveDecision); No goes back to the dialog.

#include <QSize>
#include <QString>

class QWidget;

class QFileDialog;

namespace orv {

class PresetFileDialog {
public:
    enum class Kind { Open, Save };

    struct Request {
        Kind kind = Kind::Open;
        QString title;
        // The folder and the pattern, e.g. "/home/u/MusicFile/*.dia".
        QString startName;
        // The file-type text, e.g. "Mode files (*.dia)".
        QString filter;
        // The extension a save appends, with its dot: ".dia" or ".dat".
        QString extension;
        // The language of the texts the dialog itself adds.
        bool uiChinese = false;
    };

    // The folder a dialog for `startName` opens in.
    static QString StartFolder(const QString& startName);

    // Shows the dialog modally over `parent`; empty when cancelled.
    static QString Run(QWidget* parent, const Request& request);
    // Sizes a file dialog for `room` (DialogRoom): wide enough for the size
    // and date columns where the screen has it, never larger than the room.
    static void FitToRoom(QFileDialog& dialog, QSize room);
};

}  // namespace orv
