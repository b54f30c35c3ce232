// The preset files' real file dialogs (the widget dialogs of the offscreen
// platform), answered from a timer the way a user would: where they start,
// what they filter, the extension a typed name gets, and the question before
// a file is replaced, including the file the save writes when the extension
// is appended to a name that has another one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/PresetFileDialog.h"

namespace orv {
namespace {

// Answers the modal windows that come up, one step each, in order. A step
// looks at the active modal window and returns false while it is not the
// one it waits for.
class ModalAnswers {
public:
    using Step = std::function<bool(QWidget*)>;

    explicit ModalAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !steps_.empty() && steps_.front()(modal)) steps_.pop_front();
        });
        timer_.start(10);
        // A step that never finds its window must fail the test, not hang it:
        // after the watchdog's time every dialog still open is rejected.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                    dialog->reject();
            }
        });
        watchdog_.start(30000);
    }
    bool AllAnswered() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
    QTimer timer_;
    QTimer watchdog_;
};

// Types `name` into the file dialog and presses its accept button (later,
// from the event loop, so that a question it asks gets its own turn).
ModalAnswers::Step Choose(const QString& name, QStringList* seen = nullptr) {
    return [name, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        if (seen)
            *seen = {dialog->windowTitle(), dialog->directory().absolutePath(),
                     dialog->nameFilters().join(";;")};
        dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

ModalAnswers::Step CancelDialog() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    };
}

// Answers a question box with its Yes or No button; `text` gets its text.
ModalAnswers::Step Answer(bool yes, QString* text = nullptr) {
    return [yes, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        if (text) *text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (role == (yes ? QMessageBox::YesRole : QMessageBox::NoRole)) {
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    };
}

// Closes a message box with its OK button; `text` gets its text.
ModalAnswers::Step Acknowledge(QString* text) {
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        *text = box->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        return true;
    };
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
    EXPECT_TRUE(answers.AllAnswered());
    EXPECT_EQ(seen, (QStringList{"Export Mode File", music, "Mode files (*.dia)"}));
}

TEST_F(PresetFileDialogTest, ReplacingAFileIsConfirmedFirst) {
    Touch("keep.dia");
    {
        // The dialog's own question about keep.dia: No goes back to the dialog.
        QString question;
        ModalAnswers answers({Choose("keep"), Answer(false, &question), CancelDialog()});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), QString());
        EXPECT_TRUE(answers.AllAnswered());
        EXPECT_TRUE(question.contains("keep.dia")) << question.toStdString();
    }
    {
        ModalAnswers answers({Choose("keep"), Answer(true)});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("keep.dia"));
        EXPECT_TRUE(answers.AllAnswered());
    }
}

TEST_F(PresetFileDialogTest, TheFileWrittenUnderAnotherExtensionIsConfirmedToo) {
    // "live.v2" has an extension of its own, so the dialog takes it as it is,
    // but the save writes live.v2.dia, which exists.
    Touch("live.v2.dia");
    for (bool chinese : {false, true}) {
        QString question;
        ModalAnswers no({Choose("live.v2"), Answer(false, &question)});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, Save(chinese)), QString());
        EXPECT_TRUE(no.AllAnswered());
        EXPECT_EQ(question, chinese ? QString::fromUtf8("live.v2.dia 已存在。\n要替换它吗？")
                                    : QString("live.v2.dia already exists.\nDo you want to "
                                              "replace it?"));
    }
    ModalAnswers yes({Choose("live.v2"), Answer(true)});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("live.v2"));
    EXPECT_TRUE(yes.AllAnswered());

    // A new name with another extension asks nothing.
    ModalAnswers fresh({Choose("new.v3")});
    EXPECT_EQ(PresetFileDialog::Run(nullptr, Save()), In("new.v3"));
    EXPECT_TRUE(fresh.AllAnswered());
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
        EXPECT_TRUE(answers.AllAnswered());
    }
    {
        // A name that does not exist is not taken: the dialog says so and
        // stays until cancelled.
        QString warning;
        ModalAnswers answers({Choose("missing.dat"), Acknowledge(&warning), CancelDialog()});
        EXPECT_EQ(PresetFileDialog::Run(nullptr, open), QString());
        EXPECT_TRUE(answers.AllAnswered());
        EXPECT_TRUE(warning.contains("missing.dat")) << warning.toStdString();
    }
}

}  // namespace
}  // namespace orv
