// SPDX-License-Identifier: GPL-3.0-or-later
// The system page against the virtual processor, in memory and without
// threads: the page's clicks queue packets through the real SendCommand, each
// exchange writes one frame (queue first, else NextChange) and feeds the
// processor's answer to ParseReply, as the serial worker does; what the main
// window does on the notices (refresh the page, show the levels) is done here
// by hand.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <string>
#include <vector>

#include "controls/AsciiEdit.h"
#include "controls/BitmapButton.h"
#include "controls/ControlEvents.h"
#include "controls/LevelMeter.h"
#include "pages/SysTestOwner.h"
#include "pages/SystemPage.h"
#include "sim/VirtualProcessor.h"
#include "support/InMemoryExchange.h"

namespace orv {
namespace {

namespace L = layout;
using Bytes = std::vector<std::uint8_t>;
using test::Key;
using test::RunPosted;

Bytes Of(std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
}
Bytes Chars(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class SystemPageLinkTest : public ::testing::Test {
protected:
    SystemPageLinkTest() {
        host.Link().state.linkKind = LinkKind::Serial;
        host.SetOnline(true, 0);
        Connect();
        page = std::make_unique<SystemPage>(host);
        page->show();
        RunPosted();
    }

    // One exchange; whether the processor's answer was accepted.
    bool Exchange() { return test::ExchangeInMemory(host.Link(), sim, &lastCode); }
    // Exchanges until the queue is empty; the number of answers not accepted.
    int Drain() {
        int refused = 0;
        for (int turn = 0; turn < 200 && !host.Link().queue.IsEmpty(); ++turn) {
            if (!Exchange()) ++refused;
        }
        return refused;
    }
    void Connect() {
        BuildBulk(host.Link(), CmdHandshake, 0);
        ASSERT_TRUE(Exchange());
        BuildBulk(host.Link(), CmdReadName, 0);
        host.SendCommand(CmdReadSystem, 0);
        host.SendCommand(CmdReadMode, 0);
        ASSERT_EQ(Drain(), 0);
        host.requests.clear();
    }

    void TypeInto(int id, const std::string& text) {
        AsciiEdit* edit = page->TextEdit(id);
        edit->setFocus();
        for (char c : text) {
            const int key = c >= '0' && c <= '9'   ? Qt::Key_0 + (c - '0')
                            : c >= 'A' && c <= 'z' ? Qt::Key_A + (std::toupper(c) - 'A')
                                                   : Qt::Key_Space;
            Key(edit, key, QString(QChar(c)));
        }
        RunPosted();
    }
    void Click(int id) {
        BitmapButton* button = page->Controls().Button(id);
        ASSERT_TRUE(button->isEnabled()) << id;
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        test::Press(button, centre);
        test::Release(button, centre);
        RunPosted();
    }
    bool Enabled(int id) { return page->Controls().Control(id)->isEnabled(); }

    test::SysOwner host;
    VirtualProcessor sim;  // system password 123456, panel password 1234, no store right
    std::unique_ptr<SystemPage> page;
    std::uint8_t lastCode = 0;
};

TEST_F(SystemPageLinkTest, AStoredModeNameComesBackFromTheProcessor) {
    EXPECT_EQ(page->Controls().Text(SystemPage::kStoreRightText)->text(), "No Store Allow");
    TypeInto(SystemPage::kVerifyEdit, "123456");
    Click(SystemPage::kVerifyButton);
    ASSERT_EQ(Drain(), 0);  // the processor took the password

    QComboBox* list = page->Controls().List(SystemPage::kModeList);
    list->setCurrentIndex(3);
    Key(list, Qt::Key_Down);  // mode 5
    RunPosted();
    AsciiEdit* name = page->TextEdit(SystemPage::kNameEdit);
    name->selectAll();
    Key(name, Qt::Key_Backspace);
    TypeInto(SystemPage::kNameEdit, "My Mode");
    Click(SystemPage::kStoreButton);
    ASSERT_EQ(Drain(), 0);
    EXPECT_EQ(Of(sim.StoredMode(5).first(20)), Chars("My Mode             "));

    // A fresh read of the names, as after the next connection.
    for (int k = 1; k <= 21; ++k) {
        TextToField("", host.Image().StoredMode(k).Sub(L::mode::kName, L::mode::kNameSize));
    }
    BuildBulk(host.Link(), CmdReadName, 0);
    host.SendCommand(CmdReadSystem, 0);
    ASSERT_EQ(Drain(), 0);
    page->RefreshSystemValues();
    EXPECT_EQ(list->itemText(4), "5-My Mode");
    EXPECT_EQ(list->currentIndex(), 4);
    EXPECT_EQ(name->text(), "My Mode");
}

// A password change and a store say what they did, in the user's language;
// a change whose chain no longer holds (the old password edited after the
// button was enabled) says why it was not made and sends nothing.
TEST_F(SystemPageLinkTest, PasswordChangesAndStoresSayWhatTheyDid) {
    TypeInto(SystemPage::kSystemOld, "123456");
    TypeInto(SystemPage::kSystemNew, "654321");
    TypeInto(SystemPage::kSystemConfirm, "654321");
    Click(SystemPage::kSystemModify);
    ASSERT_EQ(Drain(), 0);
    EXPECT_EQ(Of(sim.SystemBlock().subspan(L::sys::kSystemPassword, 6)), Chars("654321"));
    EXPECT_EQ(host.messages, std::vector<std::string>{"System password changed"});

    host.chinese = true;
    page->ApplyLanguage();
    TypeInto(SystemPage::kPanelOld, "1234");
    TypeInto(SystemPage::kPanelNew, "5678");
    TypeInto(SystemPage::kPanelConfirm, "5678");
    Click(SystemPage::kPanelModify);
    ASSERT_EQ(Drain(), 0);
    EXPECT_EQ(host.messages.back(), "面板密码已修改");

    // Not made: the old password was changed after the button was enabled.
    host.chinese = false;
    page->ApplyLanguage();
    TypeInto(SystemPage::kSystemOld, "654321");
    TypeInto(SystemPage::kSystemNew, "111111");
    TypeInto(SystemPage::kSystemConfirm, "111111");
    page->TextEdit(SystemPage::kSystemOld)->selectAll();
    TypeInto(SystemPage::kSystemOld, "000000");
    const std::size_t sent = host.requests.size();
    Click(SystemPage::kSystemModify);
    EXPECT_EQ(host.requests.size(), sent) << "nothing is sent";
    EXPECT_EQ(host.messages.back(), "Password not changed: the old password is wrong");

    // A store, with the store right the system password grants.
    TypeInto(SystemPage::kVerifyEdit, "654321");
    Click(SystemPage::kVerifyButton);
    ASSERT_EQ(Drain(), 0);
    for (bool chinese : {false, true}) {
        host.chinese = chinese;
        page->ApplyLanguage();
        page->Controls().List(SystemPage::kModeList)->setCurrentIndex(2);
        AsciiEdit* name = page->TextEdit(SystemPage::kNameEdit);
        name->selectAll();
        Key(name, Qt::Key_Backspace);
        TypeInto(SystemPage::kNameEdit, "LIVE ROOM");
        Click(SystemPage::kStoreButton);
        ASSERT_EQ(Drain(), 0);
        EXPECT_EQ(host.messages.back(),
                  chinese ? "已保存到 3: LIVE ROOM" : "Stored to 3: LIVE ROOM");
    }
    EXPECT_EQ(Of(sim.StoredMode(3).first(20)), Chars("LIVE ROOM           "));
}

// The processor's panel password changed behind the tool's back: the tool's
// change is refused, the page starts its groups again, and once the system
// block is read back the processor's password is the one the page asks for.
TEST_F(SystemPageLinkTest, AWrongOldPanelPasswordIsRefusedAndThePageStaysConsistent) {
    std::copy_n("4321", 4, sim.SystemBlock().begin() + L::sys::kPanelPassword);
    TypeInto(SystemPage::kPanelOld, "1234");  // what the tool last read
    TypeInto(SystemPage::kPanelNew, "5555");
    TypeInto(SystemPage::kPanelConfirm, "5555");
    Click(SystemPage::kPanelModify);
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(lastCode, CmdPanelPassword);
    EXPECT_EQ(Of(sim.SystemBlock().subspan(L::sys::kPanelPassword, 4)), Chars("4321"));
    EXPECT_TRUE(page->TextEdit(SystemPage::kPanelOld)->text().isEmpty());
    EXPECT_TRUE(Enabled(SystemPage::kPanelOld));
    EXPECT_FALSE(Enabled(SystemPage::kPanelNew));
    EXPECT_FALSE(Enabled(SystemPage::kPanelModify));
    // The link goes on: the next exchange is a level poll, and its levels
    // reach the meters.
    ASSERT_TRUE(Exchange());
    EXPECT_EQ(lastCode, CmdPollA);
    page->ShowLevels(CmdPollA);
    int lit = 0;
    for (int i = 0; i < 12; ++i) lit += page->Meter(i)->LitCount();
    EXPECT_GT(lit, 0);

    host.SendCommand(CmdReadSystem, 0);
    ASSERT_EQ(Drain(), 0);
    page->RefreshSystemValues();
    TypeInto(SystemPage::kPanelOld, "4321");
    EXPECT_TRUE(Enabled(SystemPage::kPanelNew));
}

}  // namespace
}  // namespace orv
