// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetSaveDecision.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "presets/PresetPath.h"

namespace orv {

namespace {

QString SaveTarget(const QString& chosen, const QString& extension) {
    const std::filesystem::path target =
        PresetPath::ForSave(std::filesystem::path(QFile::encodeName(chosen).toStdString()),
                            QFile::encodeName(extension).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(target.string()));
}

// A name without any extension gets this one, as a typed name does in a
// save dialog; "live.v2" keeps its own.
QString WithExtensionWhenNone(const QString& chosen, const QString& extension) {
    return QFileInfo(chosen).fileName().contains(QLatin1Char('.')) ? chosen : chosen + extension;
}

}  // namespace

PresetSaveDecision PresetSaveDecision::For(const QString& chosen, const QString& extension,
                                           bool chinese) {
    if (QFileInfo(chosen).isDir()) return {Step::OpenFolder, QString(), chosen, QString()};
    const QString answer = WithExtensionWhenNone(chosen, extension);
    const QString target = SaveTarget(answer, extension);
    const QFileInfo written(target);
    // "album" + ".dia" may name a folder too; a save cannot replace a folder.
    if (written.isDir()) return {Step::OpenFolder, QString(), target, QString()};
    if (!written.exists()) return {Step::Save, answer, target, QString()};
    return {Step::AskReplace, answer, target, ReplaceQuestion(written.fileName(), chinese)};
}

QString PresetSaveDecision::ReplaceQuestion(const QString& fileName, bool chinese) {
    return chinese ? QString::fromUtf8("%1 已存在。\n要替换它吗？").arg(fileName)
                   : QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fileName);
}

}  // namespace orv
