// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetFileActions.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <string>

#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {

namespace {

// Runs the preset file operations from dialog to result. Each one gets a path from Choose, where
// an empty path ends it with false before the image or the history is touched. The path goes
// through ToPath to ModeFile or AllModesFile, and Done turns the returned PresetError into the
// bool result and, on failure, the message. Loads also sit between two history marks and refresh
// the window only after success.
std::filesystem::path ToPath(const QString& chosen) {
    return std::filesystem::path(QFile::encodeName(chosen).toStdString());
}

// The size is passed along because a string_view need not end in a null character.
QString Extension(std::string_view extension) {
    return QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
}

}  // namespace

PresetFileActions::PresetFileActions(ParameterImage& image, PresetLink& link, EditHistory& history,
                                     const PresetFolders& folders, FileDialogFunction fileDialog,
                                     QWidget& window, Owner owner)
    : image_(image),
      link_(link),
      history_(history),
      folders_(folders),
      fileDialog_(std::move(fileDialog)),
      window_(window),
      owner_(std::move(owner)) {}

// The language is asked for on each call, so a switch shows in the next text. The owner must set
// uiChinese, since calling an empty std::function throws.
QString PresetFileActions::Text(const char* chinese, const char* english) const {
    return QString::fromUtf8(owner_.uiChinese() ? chinese : english);
}

QString PresetFileActions::Choose(PresetFileDialog::Kind kind, bool allModes) {
    const bool save = kind == PresetFileDialog::Kind::Save;
    PresetFileDialog::Request request;
    request.kind = kind;
    request.uiChinese = owner_.uiChinese();
    if (allModes) {
        request.title = save ? Text("导出所有模式", "Export All Modes")
                             : Text("导入所有模式", "Import All Modes");
        request.startName = folders_.AllModesFileStart();
        request.filter = Text("所有模式文件 (*.dat)", "All-modes files (*.dat)");
        request.extension = Extension(AllModesFile::kExtension);
    } else {
        request.title = save ? Text("导出模式文件", "Export Mode File")
                             : Text("导入模式文件", "Import Mode File");
        request.startName = folders_.ModeFileStart();
        request.filter = Text("模式文件 (*.dia)", "Mode files (*.dia)");
        request.extension = Extension(ModeFile::kExtension);
    }
    // A supplied function replaces the standard dialog completely and receives the same request.
    if (fileDialog_) return fileDialog_(request);
    return PresetFileDialog::Run(&window_, request);
}

// The return value does not depend on the message: an error with empty text shows nothing but
// still gives false.
bool PresetFileActions::Done(PresetError error, int systemError) {
    if (error == PresetError::None) return true;
    const std::string message = MessageWithReason(error, owner_.uiChinese(), systemError);
    if (!message.empty()) owner_.message(QString::fromStdString(message));
    return false;
}

bool PresetFileActions::SaveModeFile() {
    const QString chosen = Choose(PresetFileDialog::Kind::Save, false);
    if (chosen.isEmpty()) return false;
    // Starts at zero so that Done gets a defined value when the save sets no system error.
    int systemError = 0;
    const PresetError saved = ModeFile::Save(image_, ToPath(chosen), &systemError);
    return Done(saved, systemError);
}

bool PresetFileActions::LoadModeFile() {
    const QString chosen = Choose(PresetFileDialog::Kind::Open, false);
    if (chosen.isEmpty()) return false;
    // One step, named by the file.
    history_.Mark(
        (Text("载入", "Load") + QLatin1Char(' ') + QFileInfo(chosen).fileName()).toStdString(),
        GestureName::Always);
    // With the link open the load queues the write of the whole mode.
    const PresetError loaded = ModeFile::Load(image_, ToPath(chosen), link_);
    // Comes before the result is looked at, so a failed load is closed off in the history like a
    // successful one.
    history_.Mark();
    if (!Done(loaded)) return false;
    owner_.refresh();
    // A single mode touches the status display only with the link open; LoadAllModesFile updates
    // it in either case.
    if (owner_.linkOpen()) owner_.updateStatus();
    return true;
}

bool PresetFileActions::SaveAllModesFile() {
    // Without a complete set of stored modes the file would hold nothing the
    // processor ever had.
    if (!AllModesFile::IsValid(image_)) return false;
    // Asked only after the validity check, so the user never picks a name for a save that cannot
    // happen. That early false comes without a message.
    const QString chosen = Choose(PresetFileDialog::Kind::Save, true);
    if (chosen.isEmpty()) return false;
    int systemError = 0;
    const PresetError saved = AllModesFile::Save(image_, ToPath(chosen), &systemError);
    return Done(saved, systemError);
}

bool PresetFileActions::LoadAllModesFile() {
    const QString chosen = Choose(PresetFileDialog::Kind::Open, true);
    if (chosen.isEmpty()) return false;
    history_.Mark(
        (Text("载入", "Load") + QLatin1Char(' ') + QFileInfo(chosen).fileName()).toStdString(),
        GestureName::Always);
    // With the link open the load queues the writes of all stored modes and
    // the system block and arms the progress count.
    const PresetError loaded = AllModesFile::Load(image_, ToPath(chosen), link_);
    history_.Mark();
    if (!Done(loaded)) return false;
    owner_.refresh();
    owner_.updateStatus();
    return true;
}

// True does not always mean that a file was written: for ReadingModes it only says that the
// reading has begun. With SaveNow the result is that of the save, so a cancelled dialog gives
// false, as Nothing does.
bool PresetFileActions::ExportAllModes() {
    switch (AllModesFile::StartExport(image_, link_)) {
        case AllModesFile::ExportStart::ReadingModes:
            return true;
        case AllModesFile::ExportStart::SaveNow:
            return SaveAllModesFile();
        case AllModesFile::ExportStart::Nothing:
            break;
    }
    return false;
}

}  // namespace orv
