// SPDX-License-Identifier: GPL-3.0-or-later
// The preset files' real file dialogs (the widget dialogs of the offscreen
// platform), answered with keys the way a user answers them: where they start,
// what they filter, the extension a typed name gets, and the question before
// a file is replaced, including the file the save writes when the extension
// is appended to a name that has another one. Which file a save writes and
// when it asks is decided by PresetSaveDecision, tested as a table without any
// window (PresetSaveDecisionTest); these tests show the real dialog asks it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <deque>

#include "app/PresetFileDialog.h"
#include "support/KeyboardInput.h"
#include "support/ModalAnswers.h"

namespace orv {
namespace {

using test::HasKeyboard;
using test::ModalAnswers;
using test::PressKey;
using test::TypeText;

QLineEdit* NameField(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// A file dialog, active, with the keyboard in its name field.
bool NameFieldReady(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    return dialog && HasKeyboard(dialog) && QApplication::focusWidget() == NameField(dialog);
}

// Types `name` into the focused name field over whatever it held and presses
// Return. `seen` gets the dialog's title, folder and filters.
ModalAnswers::Step Choose(const QString& name, QStringList* seen = nullptr) {
    return {"the file dialog for " + name.toStdString(), NameFieldReady,
            [name, seen](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (seen)
                    *seen = {dialog->windowTitle(), dialog->directory().absolutePath(),
                             dialog->nameFilters().join(";;")};
                PressKey(Qt::Key_A, QString(), Qt::ControlModifier);
                TypeText(name);
                PressKey(Qt::Key_Return);
            }};
}

// Escape in the file dialog.
ModalAnswers::Step CancelDialog() {
    return {"the file dialog to cancel",
            [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) && HasKeyboard(modal); },
            [](QWidget*) { PressKey(Qt::Key_Escape); }};
}

bool BoxReady(QWidget* modal) {
    return qobject_cast<QMessageBox*>(modal) && HasKeyboard(modal);
}

// Answers a question box with its Yes or No button, moving the focus to it
// with Tab and pressing Return; `text` gets the question.
ModalAnswers::Step Answer(bool yes, QString* text = nullptr) {
    return {yes ? "the question, to answer Yes" : "the question, to answer No", BoxReady,
            [yes, text](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (text) *text = box->text();
                const QMessageBox::ButtonRole wanted =
                    yes ? QMessageBox::YesRole : QMessageBox::NoRole;
                const qsizetype buttons = box->buttons().size();
                for (qsizetype i = 0; i < buttons; ++i) {
                    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                    if (focused && box->buttonRole(focused) == wanted) break;
                    PressKey(Qt::Key_Tab);
                }
                PressKey(Qt::Key_Return);
            }};
}

// Closes a message box with Return; `text` gets its text.
ModalAnswers::Step Acknowledge(QString* text) {
    return {"the message box", BoxReady, [text](QWidget* modal) {
                *text = qobject_cast<QMessageBox*>(modal)->text();
                PressKey(Qt::Key_Return);
            }};
}

class PresetFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("MusicFile"));
        music = QDir(dir.path()).filePath("MusicFile");
    }
    PresetFileDialog::Request Save(bool chinese = false) const {
        PresetFileDialog::Request r;
        r.kind = PresetFileDialog::Kind::Save;
        r.title = "Export Mode File";
        r.startName = QDir(music).filePath("*.dia");
        r.filter = "Mode files (*.dia)";
        r.extension = ".dia";
        r.uiChinese = chinese;
        return r;
    }
    void Touch(const QString& name) {
        QFile file(QDir(music).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString In(const QString& name) const { return QDir(music).filePath(name); }

    QTemporaryDir dir;
    QString music;
};

TEST_F(PresetFileDialogTest, StartsInTheMusicFileFolderOrTheWorkingDirectoryAboveIt) {
    EXPECT_EQ(PresetFileDialog::StartFolder(QDir(music).filePath("*.dia")), music);
    const QString elsewhere = QDir(dir.path()).filePath("Other");
    EXPECT_EQ(PresetFileDialog::StartFolder(QDir(elsewhere).filePath("MusicFile/*.dat")), elsewhere)
        << "the folder is not created; the dialog starts where it would be";
}

TEST_F(PresetFileDialogTest, SaveOffersTheFolderAndFilterAndAppendsTheExtension) {
    QStringList seen;
    ModalAnswers answers({Choose("fresh", &seen)});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("fresh.dia"));
    EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
    EXPECT_EQ(seen, (QStringList{"Export Mode File", music, "Mode files (*.dia)"}));
}

TEST_F(PresetFileDialogTest, AFolderNameOpensTheFolder) {
    ASSERT_TRUE(QDir(music).mkdir("live"));
    ModalAnswers answers({Choose("live"), Choose("set")});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("live/set.dia"));
    EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
}

TEST_F(PresetFileDialogTest, ReplacingAFileIsConfirmedFirst) {
    Touch("keep.dia");
    // Typed as the file's name and as a name that gains the extension.
    for (const QString typed : {"keep", "keep.dia"}) {
        SCOPED_TRACE(typed.toStdString());
        {
            // No goes back to the dialog.
            QString question;
            ModalAnswers answers({Choose(typed), Answer(false, &question), CancelDialog()});
            EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), QString());
            EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
            EXPECT_TRUE(question.contains("keep.dia")) << question.toStdString();
        }
        {
            ModalAnswers answers({Choose(typed), Answer(true)});
            EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("keep.dia"));
            EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
        }
    }
    // After No the user may give another name in the same dialog.
    ModalAnswers answers({Choose("keep"), Answer(false), Choose("other")});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("other.dia"));
    EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
}

TEST_F(PresetFileDialogTest, TheFileWrittenUnderAnotherExtensionIsConfirmedToo) {
    // "live.v2" has an extension of its own, so the dialog takes it as it is,
    // but the save writes live.v2.dia, which exists.
    Touch("live.v2.dia");
    for (bool chinese : {false, true}) {
        QString question;
        ModalAnswers no({Choose("live.v2"), Answer(false, &question), CancelDialog()});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, Save(chinese)), QString());
        EXPECT_TRUE(no.AllAnswered()) << no.Unanswered();
        EXPECT_EQ(question, chinese ? QString::fromUtf8("live.v2.dia 已存在。\n要替换它吗？")
                                    : QString("live.v2.dia already exists.\nDo you want to "
                                              "replace it?"));
    }
    ModalAnswers yes({Choose("live.v2"), Answer(true)});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("live.v2"));
    EXPECT_TRUE(yes.AllAnswered()) << yes.Unanswered();

    // A new name with another extension asks nothing.
    ModalAnswers fresh({Choose("new.v3")});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("new.v3"));
    EXPECT_TRUE(fresh.AllAnswered()) << fresh.Unanswered();
}

TEST_F(PresetFileDialogTest, OpenTakesOnlyAnExistingFile) {
    Touch("show.dat");
    PresetFileDialog::Request open;
    open.kind = PresetFileDialog::Kind::Open;
    open.title = "Import All Modes";
    open.startName = QDir(music).filePath("*.dat");
    open.filter = "All-modes files (*.dat)";
    open.extension = ".dat";
    {
        ModalAnswers answers({Choose("show.dat")});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, open), In("show.dat"));
        EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
    }
    {
        // A name that does not exist is not taken: the dialog says so and
        // stays until cancelled.
        QString warning;
        ModalAnswers answers({Choose("missing.dat"), Acknowledge(&warning), CancelDialog()});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, open), QString());
        EXPECT_TRUE(answers.AllAnswered()) << answers.Unanswered();
        EXPECT_TRUE(warning.contains("missing.dat")) << warning.toStdString();
    }
}

}  // namespace
}  // namespace orv
