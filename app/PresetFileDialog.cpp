#include "app/PresetFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "presets/PresetPath.h"

namespace orv {

QString PresetFileDialog::StartFolder(const QString& startName) {
    const QString folder = QFileInfo(startName).path();
    if (QDir(folder).exists()) return QDir(folder).absolutePath();
    // "MusicFile" is not created for the user; the working directory holds it.
    return QFileInfo(folder).absolutePath();
}

namespace {

constexpr QSize kInitialSize{760, 440};

// The name a save really writes: the chosen one with the extension appended
// unless its file name carries it already.
QString SaveTarget(const QString& chosen, const QString& extension) {
    const std::filesystem::path target =
        PresetPath::ForSave(std::filesystem::path(QFile::encodeName(chosen).toStdString()),
                            QFile::encodeName(extension).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(target.string()));
}

bool ConfirmReplace(QWidget* parent, const PresetFileDialog::Request& request,
                    const QString& target) {
    const bool zh = request.uiChinese;
    const QString name = QFileInfo(target).fileName();
    QMessageBox box(QMessageBox::Warning, request.title,
                    zh ? QString::fromUtf8("%1 已存在。\n要替换它吗？").arg(name)
                       : QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton* yes =
        box.addButton(zh ? QString::fromUtf8("是") : QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(zh ? QString::fromUtf8("否") : QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace

QString PresetFileDialog::Run(QWidget* parent, const Request& request) {
    const bool save = request.kind == Kind::Save;
    // The dialog's own labels and buttons in Chinese too, where the toolkit's
    // translations are installed; the translator leaves with the dialog.
    std::unique_ptr<QTranslator> chinese;
    if (request.uiChinese) {
        chinese = std::make_unique<QTranslator>();
        if (chinese->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(chinese.get());
        else
            chinese.reset();
    }
    QFileDialog dialog(parent, request.title, StartFolder(request.startName), request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without extension gets it before the dialog's own
    // replace question, so that question asks about the file really written.
    if (save && request.extension.startsWith(QLatin1Char('.')))
        dialog.setDefaultSuffix(request.extension.mid(1));
    // Room for the size and date columns beside names of a usual length.
    dialog.resize(dialog.sizeHint().expandedTo(kInitialSize));
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return QString();
    const QString path = chosen.front();
    if (save) {
        // A name with another extension ("live.v2") still gets ".dia"
        // appended by the save; the dialog did not ask about that file.
        const QString target = SaveTarget(path, request.extension);
        if (target != path && QFileInfo::exists(target) && !ConfirmReplace(parent, request, target))
            return QString();
    }
    return path;
}

}  // namespace orv
