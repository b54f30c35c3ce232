// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "app/DialogRoom.h"
#include "app/PresetSaveDecision.h"

namespace orv {

QString PresetFileDialog::StartFolder(const QString& startName) {
    const QString folder = QFileInfo(startName).path();
    if (QDir(folder).exists()) return QDir(folder).absolutePath();
    // "MusicFile" is not created for the user; the working directory holds it.
    return QFileInfo(folder).absolutePath();
}

namespace {

constexpr QSize kInitialSize{760, 440};

// Asks `question` with Yes and No (No the default) over `parent`.
bool ConfirmReplace(QWidget* parent, const QString& title, const QString& question, bool chinese) {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(chinese ? QString::fromUtf8("是") : QStringLiteral("Yes"),
                                     QMessageBox::YesRole);
    QPushButton* no = box.addButton(chinese ? QString::fromUtf8("否") : QStringLiteral("No"),
                                    QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The save dialog. Every accepted name goes through PresetSaveDecision, so the
// replace question is asked about the file the save really writes (also when
// the extension is appended to a name that has another one), and No goes back
// to the dialog whichever file it was about. The toolkit's own question is
// off: it would ask about the chosen name, not the written file.
class PresetSaveDialog : public QFileDialog {
public:
    PresetSaveDialog(QWidget* parent, const PresetFileDialog::Request& request)
        : QFileDialog(parent, request.title, PresetFileDialog::StartFolder(request.startName),
                      request.filter),
          request_(request) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // The name to save under, once accepted.
    const QString& Answer() const { return answer_; }

    // The toolkit's default suffix is not used: it would turn a typed folder
    // name into a file name, and the decision appends the extension itself.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty()) return;
        const PresetSaveDecision decision =
            PresetSaveDecision::For(chosen.front(), request_.extension, request_.uiChinese);
        switch (decision.step) {
            case PresetSaveDecision::Step::OpenFolder:
                setDirectory(decision.target);
                clearName();
                return;
            case PresetSaveDecision::Step::AskReplace:
                if (!ConfirmReplace(this, request_.title, decision.question, request_.uiChinese))
                    return;
                break;
            case PresetSaveDecision::Step::Save:
                break;
        }
        answer_ = decision.answer;
        QFileDialog::accept();
    }

private:
    void clearName() {
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
    }

    PresetFileDialog::Request request_;
    QString answer_;
};

}  // namespace

void PresetFileDialog::FitToRoom(QFileDialog& dialog, QSize room) {
    // Room for the size and date columns beside names of a usual length, as
    // far as the screen has it.
    FitDialog(dialog, room, kInitialSize);
}

QString PresetFileDialog::Run(QWidget* parent, const Request& request) {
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
    auto fit = [parent](QFileDialog& dialog) { FitToRoom(dialog, DialogRoom(parent)); };
    if (request.kind == Kind::Save) {
        PresetSaveDialog dialog(parent, request);
        fit(dialog);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.Answer();
    }
    QFileDialog dialog(parent, request.title, StartFolder(request.startName), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    fit(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace orv
