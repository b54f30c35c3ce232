// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <vector>

#include "ControlEvents.h"
#include "controls/AsciiEdit.h"

namespace orv {
namespace {

using test::Key;

class AsciiEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        QObject::connect(&edit, &AsciiEdit::editChanged,
                         [this](int id) { changes.push_back(id); });
    }
    AsciiEdit edit{nullptr, 3730};
    std::vector<int> changes;
};

TEST_F(AsciiEditTest, ReportsEveryTypedCharacterButNotProgramText) {
    edit.setText("Mode");
    EXPECT_TRUE(changes.empty());
    edit.end(false);
    Key(&edit, Qt::Key_A, "a");
    EXPECT_EQ(edit.text(), QString("Modea"));
    EXPECT_EQ(changes, std::vector<int>{3730});
    Key(&edit, Qt::Key_1, "1");
    Key(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString("Modea"));
    EXPECT_EQ(changes.size(), 3u);
    // A paste is one change.
    QGuiApplication::clipboard()->setText("12");
    Key(&edit, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString("Modea12"));
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(AsciiEditTest, RefusesWideCharactersHoweverTheyCome) {
    edit.setText("ab");
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("你好"));
    QCoreApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.text(), QString("ab"));
    Key(&edit, 0, QString::fromUtf8("中"));
    EXPECT_EQ(edit.text(), QString("ab"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("c中"));
    Key(&edit, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString("ab"));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(AsciiEditTest, MaskedForPasswordsOnTheLightBackground) {
    EXPECT_FALSE(edit.IsMasked());
    AsciiEdit password(nullptr, 3740, true);
    EXPECT_TRUE(password.IsMasked());
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_EQ(password.palette().color(QPalette::Base), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(password.palette().color(QPalette::Text), QColor(Qt::black));
}

}  // namespace
}  // namespace orv
