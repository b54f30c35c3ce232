// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetFolders.h"

#include <QDir>

namespace orv {

// Builds both start names inside the working directory, with the pattern as last path component,
// and leaves the result of creating "Mode" unchecked.
PresetFolders PresetFolders::Prepare(const QString& workingDir) {
    PresetFolders folders;
    const QDir dir(workingDir);
    folders.modeFileStart_ = dir.filePath(QStringLiteral("MusicFile/*.dia"));
    folders.allModesFileStart_ = dir.filePath(QStringLiteral("MusicFile/*.dat"));
    if (!dir.exists(QStringLiteral("Mode"))) dir.mkdir(QStringLiteral("Mode"));
    return folders;
}

}  // namespace orv
