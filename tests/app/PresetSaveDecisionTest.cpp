// SPDX-License-Identifier: GPL-3.0-or-later
// What a save does with the name the dialog gives it, without any window:
// the file written, whether the user is asked first and in which words, or
// whether the dialog opens a folder instead.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/PresetSaveDecision.h"

namespace orv {
namespace {

using Step = PresetSaveDecision::Step;

struct SaveCase {
    const char* what;
    const char* chosen;  // relative to the folder of the files below
    Step step;
    const char* answer;  // what the dialog answers (nullptr: it answers nothing)
    const char* target;  // the file written (the folder opened)
    const char* extension = ".dia";
};

// The folder holds keep.dia, live.v2.dia, plain.v2, show.dat and the folders
// sub/, album.dia/ and old.dia.d/; gone/ does not exist.
const SaveCase kCases[] = {
    {"a new name gains the extension", "fresh", Step::Save, "fresh.dia", "fresh.dia"},
    {"a new name with the extension stays as it is", "fresh.dia", Step::Save, "fresh.dia",
     "fresh.dia"},
    {"an existing name is asked about", "keep.dia", Step::AskReplace, "keep.dia", "keep.dia"},
    {"a name gaining the extension of an existing file", "keep", Step::AskReplace, "keep.dia",
     "keep.dia"},
    {"another extension, the file written exists", "live.v2", Step::AskReplace, "live.v2",
     "live.v2.dia"},
    {"another extension, the file written is new", "new.v3", Step::Save, "new.v3", "new.v3.dia"},
    {"another extension: the chosen file is not the one written", "plain.v2", Step::Save,
     "plain.v2", "plain.v2.dia"},
    {"a folder is opened", "sub", Step::OpenFolder, nullptr, "sub"},
    {"a name whose file written would be a folder", "album", Step::OpenFolder, nullptr,
     "album.dia"},
    {"a name in a missing folder asks nothing", "gone/set", Step::Save, "gone/set.dia",
     "gone/set.dia"},
    {"the extension in a folder's name does not count", "old.dia.d/set", Step::Save,
     "old.dia.d/set.dia", "old.dia.d/set.dia"},
    {"an all-modes file", "show", Step::AskReplace, "show.dat", "show.dat", ".dat"},
};

class PresetSaveDecisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* file : {"keep.dia", "live.v2.dia", "plain.v2", "show.dat"}) {
            QFile f(In(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file;
        }
        for (const char* folder : {"sub", "album.dia", "old.dia.d"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(folder)) << folder;
    }
    QString In(const char* name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
};

TEST_F(PresetSaveDecisionTest, TargetQuestionAndFolderInBothLanguages) {
    for (const SaveCase& c : kCases) {
        for (bool chinese : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (chinese ? " (Chinese)" : " (English)"));
            const PresetSaveDecision d =
                PresetSaveDecision::For(In(c.chosen), c.extension, chinese);
            EXPECT_EQ(d.step, c.step);
            EXPECT_EQ(d.answer, c.answer ? In(c.answer) : QString());
            EXPECT_EQ(d.target, In(c.target));
            if (c.step != Step::AskReplace) {
                EXPECT_TRUE(d.question.isEmpty()) << d.question.toStdString();
                continue;
            }
            const QString name = QFileInfo(In(c.target)).fileName();
            EXPECT_EQ(d.question,
                      chinese
                          ? QString::fromUtf8("%1 已存在。\n要替换它吗？").arg(name)
                          : QString("%1 already exists.\nDo you want to replace it?").arg(name));
        }
    }
}

}  // namespace
}  // namespace orv
