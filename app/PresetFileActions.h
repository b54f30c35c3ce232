// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's preset files: the file dialog, then the file operation
// on the image. Loads go to the processor when the link is open and are one
// undo step named by the file; a failure is shown in a message box in the
// user's language. ExportAllModes reads all stored modes from the processor
// first (the save follows Notice::AllModesReceived); off-line it saves the
// modes already in the image, and does nothing when there are none.
// SaveAllModesFile saves only an image that holds all modes.

#include <QString>
#include <functional>

#include "app/PresetFileDialog.h"
#include "app/PresetFolders.h"
#include "history/EditHistory.h"
#include "image/ParameterImage.h"
#include "presets/PresetError.h"
#include "presets/PresetLink.h"

class QWidget;

namespace orv {

class PresetFileActions {
public:
    using FileDialogFunction = std::function<QString(const PresetFileDialog::Request&)>;

    struct Owner {
        std::function<bool()> uiChinese;
        std::function<bool()> linkOpen;
        // The image changed: refresh the shown page.
        std::function<void()> refresh;
        // The status display, in its full form (the mode's name).
        std::function<void()> updateStatus;
        std::function<void(const QString& text)> message;
    };

    // `fileDialog` answers the dialogs with the chosen path (empty:
    // cancelled); unset: the standard dialogs over `window`.
    PresetFileActions(ParameterImage& image, PresetLink& link, EditHistory& history,
                      const PresetFolders& folders, FileDialogFunction fileDialog, QWidget& window,
                      Owner owner);

    bool SaveModeFile();
    bool LoadModeFile();
    bool SaveAllModesFile();
    bool LoadAllModesFile();
    bool ExportAllModes();
    // The dialog for a mode file (.dia) or an all-modes file (.dat); empty
    // when cancelled.
    QString Choose(PresetFileDialog::Kind kind, bool allModes);

private:
    // True for PresetError::None; otherwise shows the error's message, if
    // any, with the system's reason where there is one.
    bool Done(PresetError error, int systemError = 0);
    QString Text(const char* chinese, const char* english) const;

    ParameterImage& image_;
    PresetLink& link_;
    EditHistory& history_;
    const PresetFolders& folders_;
    FileDialogFunction fileDialog_;
    QWidget& window_;
    Owner owner_;
};

}  // namespace orv
