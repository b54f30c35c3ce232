// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the preset-file dialogs start: taken once at start-up from the working
// directory, "MusicFile/*.dia" for the mode files and "MusicFile/*.dat" for
// the all-modes files. The folder "Mode" of the working directory is created
// at start-up when it does not exist; "MusicFile" is not created.

#include <QString>

namespace orv {

class PresetFolders {
public:
    PresetFolders() = default;
    // Builds the start names from `workingDir` and creates its "Mode" folder.
    static PresetFolders Prepare(const QString& workingDir);

    const QString& ModeFileStart() const { return modeFileStart_; }
    const QString& AllModesFileStart() const { return allModesFileStart_; }

private:
    QString modeFileStart_;
    QString allModesFileStart_;
};

}  // namespace orv
