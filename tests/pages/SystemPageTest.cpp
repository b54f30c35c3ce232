// SPDX-License-Identifier: GPL-3.0-or-later
// The system page with real widgets on the offscreen platform, driven by
// input events, over the real image and link object: what the settings write,
// the mode list and its enabling, recall and store as queued packets, the
// password chains, the store right and the level meters.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <string>
#include <vector>

#include "controls/AsciiEdit.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/LevelMeter.h"
#include "controls/ValueLabel.h"
#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "pages/PageCatalogue.h"
#include "pages/SysTestOwner.h"
#include "pages/SystemPage.h"

namespace orv {
namespace {

namespace L = layout;
using Bytes = std::vector<std::uint8_t>;
using test::Key;
using test::RunPosted;
using test::SysOwner;

// Yields the characters without a terminating zero, so the result can be compared directly with a
// slice of a packet.
Bytes Chars(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Copies `size` bytes starting at `from`. There is no range check, so the frame must hold at least
// from + size bytes; the tests assert the number of frames first, but not their lengths.
Bytes Slice(const Bytes& frame, std::size_t from, std::size_t size) {
    return Bytes(frame.begin() + std::ptrdiff_t(from), frame.begin() + std::ptrdiff_t(from + size));
}

// Drives one SystemPage through its controls and checks what reaches the host: image bytes, queued
// packets and file requests. Tests that care about start-up put their state into `host` first and
// then call Open().
class SystemPageTest : public ::testing::Test {
protected:
    // Builds the page from the state `host` has at this moment, so image bytes, passwords and the
    // online state belong before the call. A second call in the same test replaces the page but
    // keeps the host, with its image and its queue. RunPosted() lets posted events finish before
    // the first check.
    void Open() {
        page = std::make_unique<SystemPage>(host);
        page->show();
        RunPosted();
    }
    template <class T = QWidget>
    T* Control(int id) {
        return qobject_cast<T*>(page->Controls().Control(id));
    }
    // Qt's isEnabled() is also false when a parent widget is disabled, so this tells whether the
    // user can really operate the control.
    bool Enabled(int id) { return page->Controls().Control(id)->isEnabled(); }
    AsciiEdit* Edit(int id) { return page->TextEdit(id); }
    QComboBox* List(int id) { return page->Controls().List(id); }

    // Sends one key event per character to the edit, at its cursor, without clearing what is
    // there. Nothing here checks that the characters were accepted, because some tests type
    // characters that the edit must refuse.
    void TypeInto(int id, const QString& text) {
        AsciiEdit* edit = Edit(id);
        edit->setFocus();
        for (QChar c : text) {
            // The key code ignores case and the text passed along carries the real character: '7'
            // gives Key_0 + 7, 'm' and 'M' both give Key_M. Everything else counts as a space, so
            // callers should keep to ASCII letters, digits and blanks.
            const int key = c.isDigit()    ? Qt::Key_0 + (c.unicode() - '0')
                            : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                           : Qt::Key_Space;
            Key(edit, key, QString(c));
        }
        RunPosted();
    }
    // Empties the edit with a key press, not with clear(), so the page sees the same editing steps
    // as from a user before the new text arrives.
    void Replace(int id, const QString& text) {
        AsciiEdit* edit = Edit(id);
        edit->selectAll();
        Key(edit, Qt::Key_Backspace);
        TypeInto(id, text);
    }
    void Click(int id) {
        BitmapButton* button = page->Controls().Button(id);
        // A fatal assertion in a helper leaves the helper alone, not the test that called it. A
        // click on a disabled button is therefore reported, and the test continues without the
        // click.
        ASSERT_TRUE(button->isEnabled()) << id;
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        test::Press(button, centre);
        test::Release(button, centre);
        RunPosted();
    }
    // Picks an item of a drop-down list from the keyboard, as a user does.
    void Choose(int id, int index) {
        QComboBox* list = List(id);
        // Parks the list on a neighbour so that the final step is always a real key press, even if
        // the item was already selected. For index 4 it sets 3 and presses Down; for index 0 it
        // sets 1 and presses Up, so the list needs at least two items. The key matters because
        // QComboBox emits activated() for user input and not for setCurrentIndex().
        list->setCurrentIndex(index > 0 ? index - 1 : 1);
        Key(list, index > 0 ? Qt::Key_Down : Qt::Key_Up);
        RunPosted();
        ASSERT_EQ(list->currentIndex(), index);
    }
    // Puts a slider at `pos` with the keyboard (each step is a set).
    void Slide(int id, int pos) {
        BitmapSlider* slider = page->Controls().Slider(id);
        // The slider starts one step beside the target and the key does the last step: 50 is
        // reached from 49 with Up, the minimum 0 from 1 with Down. Approaching from below also
        // works at the maximum, as 40 is reached from 39.
        slider->SetPos(pos == slider->GetMin() ? pos + 1 : pos - 1);
        Key(slider, pos == slider->GetMin() ? Qt::Key_Down : Qt::Key_Up);
        RunPosted();
        ASSERT_EQ(slider->GetPos(), pos);
    }
    QString LabelText(int id) { return page->Controls().Label(id)->Text(); }
    QString CaptionText(int id) { return page->Controls().Text(id)->text(); }

    // Declared before `page` because members are destroyed in reverse order: the page works on
    // this host and has to go first.
    SysOwner host;
    std::unique_ptr<SystemPage> page;
};

// ---- Start-up and the mode list ---------------------------------------------------

TEST_F(SystemPageTest, OfflineAfterStartUpListsTheModesWithoutNames) {
    host.NameStoredModes();
    Open();
    QComboBox* list = List(SystemPage::kModeList);
    // Sixteen numbered modes are followed by five factory modes, F1 to F5. The mode number is the
    // item index plus one, so item 16, "F1-", is mode 17.
    ASSERT_EQ(list->count(), 21);
    EXPECT_EQ(list->itemText(0), "1-");
    EXPECT_EQ(list->itemText(15), "16-");
    EXPECT_EQ(list->itemText(16), "F1-");
    EXPECT_EQ(list->itemText(20), "F5-");
    // The stored modes do have names in the image here, but without a link or a valid all-modes
    // image the page neither shows them nor offers recall, storing or the password edits.
    for (int id : {SystemPage::kRecallButton, SystemPage::kExportAllButton,
                   SystemPage::kStoreButton, SystemPage::kNameEdit, SystemPage::kVerifyEdit,
                   SystemPage::kVerifyButton, SystemPage::kSystemOld, SystemPage::kPanelOld}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (int id : {SystemPage::kImportButton, SystemPage::kImportAllButton,
                   SystemPage::kExportButton, SystemPage::kModeList}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_EQ(CaptionText(SystemPage::kStoreRightText), "No Store Allow");
    // The buttons that work off-line reach the main window's file operations.
    Click(SystemPage::kExportButton);
    Click(SystemPage::kImportButton);
    Click(SystemPage::kImportAllButton);
    EXPECT_EQ(host.files.save, 1);
    EXPECT_EQ(host.files.load, 1);
    EXPECT_EQ(host.files.loadAll, 1);
}

TEST_F(SystemPageTest, NamesComeWithTheLinkOrAnAllModesImage) {
    host.NameStoredModes();
    host.Image().SystemBlock().Set(L::sys::kLastMode, 0);
    // This flag stands in for the link: with it set, the names and the recall of stored modes are
    // available off-line.
    host.Image().AllModes().Set(L::kAllModesValid, 1);
    Open();
    QComboBox* list = List(SystemPage::kModeList);
    EXPECT_EQ(list->itemText(4), "5-Mode 5");
    EXPECT_EQ(list->itemText(18), "F3-Mode 19");
    // Byte 0 = 0 with names: mode 1 becomes the current one.
    EXPECT_EQ(host.Sys(L::sys::kLastMode), 1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Edit(SystemPage::kNameEdit)->text(), "Mode 1");
    // Off-line with the image: recall and export all work, storing does not.
    EXPECT_TRUE(Enabled(SystemPage::kRecallButton));
    EXPECT_TRUE(Enabled(SystemPage::kExportAllButton));
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));

    // Recall from the image: stored mode 3 becomes the current mode.
    host.Image().StoredMode(3).Set(100, 0x5A);
    Choose(SystemPage::kModeList, 2);
    Click(SystemPage::kRecallButton);
    EXPECT_EQ(host.Image().CurrentMode().Get(100), 0x5A);
    EXPECT_EQ(host.Sys(L::sys::kLastMode), 3);
    // Off-line the recall is a copy inside the image, so no packet may be queued.
    EXPECT_TRUE(host.Link().queue.IsEmpty());
    // Export all off-line offers the save at once.
    Click(SystemPage::kExportAllButton);
    EXPECT_EQ(host.files.saveAll, 1);
}

TEST_F(SystemPageTest, AModeNumberPastTwentyOneSelectsNothing) {
    host.NameStoredModes();
    // 40 lies outside 1 to 21. Unlike 0, which the page turns into mode 1, this value has to stay
    // in the image as it is while the list shows no selection.
    host.Image().SystemBlock().Set(L::sys::kLastMode, 40);
    TextToField("Edited", host.Image().CurrentMode().Sub(L::mode::kName, L::mode::kNameSize));
    // The second argument is the store right. It is granted here, so the disabled store button
    // below comes from the missing selection and not from a missing right.
    host.SetOnline(true, 1);
    Open();
    EXPECT_EQ(List(SystemPage::kModeList)->currentIndex(), -1);
    // With no item selected, the name edit takes its text from the current mode instead of a
    // stored one.
    EXPECT_EQ(Edit(SystemPage::kNameEdit)->text(), "Edited");
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));
    EXPECT_EQ(host.Sys(L::sys::kLastMode), 40);
}

// ---- Recall and store ---------------------------------------------------------------

TEST_F(SystemPageTest, FactoryModesCanBeRecalledButNotStored) {
    host.NameStoredModes();
    // Starting on mode 2, a storable one, gives the comparison: the store button is enabled first
    // and goes dark only when a factory mode is chosen.
    host.Image().SystemBlock().Set(L::sys::kLastMode, 2);
    host.SetOnline(true, 1);
    Open();
    EXPECT_TRUE(Enabled(SystemPage::kStoreButton));
    EXPECT_EQ(CaptionText(SystemPage::kStoreRightText), "Store Allow");
    Choose(SystemPage::kModeList, 18);  // F3-
    EXPECT_EQ(page->ModeNumber(), 19);
    EXPECT_EQ(Edit(SystemPage::kNameEdit)->text(), "Mode 19");
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));
    EXPECT_FALSE(Enabled(SystemPage::kNameEdit));
    Click(SystemPage::kRecallButton);
    // Recall makes two requests in this order: the recall of mode 19, then a read of the system
    // block.
    EXPECT_EQ(host.requests,
              (std::vector<SysOwner::Request>{{CmdRecallMode, 19}, {CmdReadSystem, 0}}));
    const auto frames = host.Queued();
    ASSERT_EQ(frames.size(), 2u);
    // Byte 4 of a frame holds the command and its data starts at byte 5, here the mode number. The
    // other packet checks in these tests use the same positions.
    EXPECT_EQ(frames[0][4], CmdRecallMode);
    EXPECT_EQ(frames[0][5], 19);
    EXPECT_EQ(frames[1][4], CmdReadSystem);
    // The image names mode 19 as the last mode as soon as the packets are queued.
    EXPECT_EQ(host.Sys(L::sys::kLastMode), 19);
}

TEST_F(SystemPageTest, StoreUnlocksWithTheSystemPasswordThenStoresTheName) {
    // Two different passwords, so that a store using the panel password would show up in the first
    // frame.
    host.SetPasswords("246810", "1357");
    host.NameStoredModes();
    host.SetOnline(true, 1);
    Open();
    Choose(SystemPage::kModeList, 4);
    Replace(SystemPage::kNameEdit, "My Mode");
    Click(SystemPage::kStoreButton);

    const auto frames = host.Queued();
    // The order matters: the password packet that unlocks storing must come before the store
    // packet.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][4], CmdSystemPassword);
    EXPECT_EQ(Slice(frames[0], 5, 6), Chars("246810"));   // old
    EXPECT_EQ(Slice(frames[0], 11, 6), Chars("246810"));  // new: the same
    EXPECT_EQ(frames[1][4], CmdStoreMode);
    // List index 4 is mode 5. The name follows from byte 6 in a fixed field of 20 characters, so
    // the 7 characters of "My Mode" are filled up with 13 blanks.
    EXPECT_EQ(frames[1][5], 5);
    EXPECT_EQ(Slice(frames[1], 6, 20), Chars("My Mode             "));
    // Storing updates the image as well as queueing the packet: the name goes into the current
    // mode and into stored mode 5, and mode 5 becomes the last mode.
    EXPECT_EQ(FieldToText(host.Image().CurrentMode().Sub(0, 20)), "My Mode");
    EXPECT_EQ(FieldToText(host.Image().StoredMode(5).Sub(0, 20)), "My Mode");
    EXPECT_EQ(host.Sys(L::sys::kLastMode), 5);
    // The password stays what it was; the list shows the new name.
    EXPECT_EQ(FieldToText(host.Image().SystemBlock().Sub(L::sys::kSystemPassword, 6)), "246810");
    EXPECT_EQ(List(SystemPage::kModeList)->itemText(4), "5-My Mode");
    EXPECT_EQ(List(SystemPage::kModeList)->currentIndex(), 4);
}

TEST_F(SystemPageTest, WithoutTheStoreRightNothingIsStored) {
    host.NameStoredModes();
    // On line without the right, both import buttons are locked too, although they work off-line.
    // Recall stays available because it stores nothing.
    host.SetOnline(true, 0);
    Open();
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));
    EXPECT_FALSE(Enabled(SystemPage::kNameEdit));
    EXPECT_FALSE(Enabled(SystemPage::kImportButton));
    EXPECT_FALSE(Enabled(SystemPage::kImportAllButton));
    EXPECT_TRUE(Enabled(SystemPage::kRecallButton));
    // Choosing another ordinary mode runs the enabling again, which must not bring the store
    // button back.
    Choose(SystemPage::kModeList, 3);
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));
    EXPECT_EQ(CaptionText(SystemPage::kStoreRightText), "No Store Allow");
}

// ---- The store right ----------------------------------------------------------------

TEST_F(SystemPageTest, VerifyingTheSystemPasswordGrantsTheStoreRight) {
    host.SetPasswords("123456", "1234");
    host.NameStoredModes();
    // Mode 3 is an ordinary mode, so granting the right is all that is needed to enable the store
    // button at the end.
    host.Image().SystemBlock().Set(L::sys::kLastMode, 3);
    host.SetOnline(true, 0);
    Open();
    EXPECT_TRUE(Enabled(SystemPage::kVerifyEdit));
    EXPECT_FALSE(Enabled(SystemPage::kVerifyButton));
    // The button waits for the complete, correct password: "12345" is too short and "123457" has
    // the full length but a wrong last character.
    TypeInto(SystemPage::kVerifyEdit, "12345");
    EXPECT_FALSE(Enabled(SystemPage::kVerifyButton));
    TypeInto(SystemPage::kVerifyEdit, "7");
    EXPECT_FALSE(Enabled(SystemPage::kVerifyButton));  // a wrong password: nothing more
    // The edit holds at most six characters, so the wrong one has to be deleted before the right
    // one fits.
    Key(Edit(SystemPage::kVerifyEdit), Qt::Key_Backspace);
    TypeInto(SystemPage::kVerifyEdit, "6");
    EXPECT_TRUE(Enabled(SystemPage::kVerifyButton));
    Click(SystemPage::kVerifyButton);

    const auto frames = host.Queued();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][4], CmdSystemPassword);
    // Verification uses the password-change command with the same password as old and new, so
    // bytes 5 to 16 hold "123456" twice and the password does not change.
    EXPECT_EQ(Slice(frames[0], 5, 12), Chars("123456123456"));
    // The right is recorded in the link state right after the click, and the captions and buttons
    // follow from it. The verification controls are then locked, since there is nothing left to
    // verify.
    EXPECT_EQ(host.Link().state.deviceStatus.load(), 1);
    EXPECT_EQ(CaptionText(SystemPage::kStoreRightText), "Store Allow");
    EXPECT_TRUE(Enabled(SystemPage::kStoreButton));
    EXPECT_TRUE(Enabled(SystemPage::kImportAllButton));
    EXPECT_FALSE(Enabled(SystemPage::kVerifyEdit));
    EXPECT_FALSE(Enabled(SystemPage::kVerifyButton));
}

// A factory mode chosen before the right was granted stays unstorable.
TEST_F(SystemPageTest, GrantingTheRightLeavesAChosenFactoryModeLocked) {
    host.SetPasswords("123456", "1234");
    host.SetOnline(true, 0);
    Open();
    // Index 17 is mode 18, a factory mode. Storing needs both the right and an ordinary mode, so
    // gaining the first must not unlock the button without the second.
    Choose(SystemPage::kModeList, 17);  // F2-
    TypeInto(SystemPage::kVerifyEdit, "123456");
    Click(SystemPage::kVerifyButton);
    EXPECT_FALSE(Enabled(SystemPage::kStoreButton));
    EXPECT_FALSE(Enabled(SystemPage::kNameEdit));
}

// ---- Password changes ---------------------------------------------------------------

// Each password group, step by step: the old password enables the new one,
// the full length the confirmation, a matching confirmation Modify; Modify
// sends the old and new password, stores the new one and starts both groups
// again; the new password is the one the next change starts from.
TEST_F(SystemPageTest, PasswordChangeStepByStepInEachGroup) {
    // Data for one password group. The wrong entries have the full length, so a check of the
    // length alone would not pass, and `shortNew` plus `lastChar` gives `fresh`, for example
    // "65432" and "1" for "654321".
    struct Group {
        const char* name;
        int oldEdit, newEdit, confirmEdit, modify;
        const char* wrongOld;
        const char* old;
        const char* shortNew;  // one character short; the last one follows
        const char* lastChar;
        const char* wrongConfirm;
        const char* fresh;
        std::uint8_t command;
        // Where the password lies in the system block, and its length: 6 for the system password,
        // 4 for the panel password.
        std::size_t stored, size;
    };
    const Group groups[] = {
        {"system", SystemPage::kSystemOld, SystemPage::kSystemNew, SystemPage::kSystemConfirm,
         SystemPage::kSystemModify, "123450", "123456", "65432", "1", "654320", "654321",
         CmdSystemPassword, L::sys::kSystemPassword, 6},
        {"panel", SystemPage::kPanelOld, SystemPage::kPanelNew, SystemPage::kPanelConfirm,
         SystemPage::kPanelModify, "9999", "1234", "987", "6", "9870", "9876", CmdPanelPassword,
         L::sys::kPanelPassword, 4},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        // The host is shared by both rounds. The queue has to be emptied for the count of one
        // frame to hold, and the passwords are set again because the first round changes the
        // system password.
        host.Link().queue.Clear();
        host.SetPasswords("123456", "1234");
        host.SetOnline(true, 1);
        Open();
        EXPECT_TRUE(Enabled(g.oldEdit));
        EXPECT_FALSE(Enabled(g.newEdit));
        TypeInto(g.oldEdit, g.wrongOld);
        EXPECT_FALSE(Enabled(g.newEdit)) << "wrong old password";
        Replace(g.oldEdit, g.old);
        EXPECT_TRUE(Enabled(g.newEdit));
        TypeInto(g.newEdit, g.shortNew);
        EXPECT_FALSE(Enabled(g.confirmEdit)) << "one character short";
        TypeInto(g.newEdit, g.lastChar);
        EXPECT_TRUE(Enabled(g.confirmEdit));
        TypeInto(g.confirmEdit, g.wrongConfirm);
        EXPECT_FALSE(Enabled(g.modify));
        Replace(g.confirmEdit, g.fresh);
        EXPECT_TRUE(Enabled(g.modify));
        Click(g.modify);

        const auto frames = host.Queued();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][4], g.command);
        // Old and new password stand next to each other, each of the group's length:
        // "123456654321" for the system group, "12349876" for the panel group.
        EXPECT_EQ(Slice(frames[0], 5, 2 * g.size), Chars(std::string(g.old) + g.fresh));
        EXPECT_EQ(FieldToText(host.Image().SystemBlock().Sub(g.stored, g.size)), g.fresh);
        // Both groups start again, empty.
        for (int id : {SystemPage::kSystemOld, SystemPage::kSystemNew, SystemPage::kSystemConfirm,
                       SystemPage::kPanelOld, SystemPage::kPanelNew, SystemPage::kPanelConfirm}) {
            EXPECT_TRUE(Edit(id)->text().isEmpty()) << id;
        }
        EXPECT_TRUE(Enabled(SystemPage::kSystemOld));
        EXPECT_TRUE(Enabled(SystemPage::kPanelOld));
        for (int id :
             {SystemPage::kSystemNew, SystemPage::kSystemConfirm, SystemPage::kSystemModify,
              SystemPage::kPanelNew, SystemPage::kPanelConfirm, SystemPage::kPanelModify}) {
            EXPECT_FALSE(Enabled(id)) << id;
        }
        // The new password is the one the next change starts from.
        TypeInto(g.oldEdit, g.fresh);
        EXPECT_TRUE(Enabled(g.newEdit));
    }
}

TEST_F(SystemPageTest, ChangingTheOldPasswordLaterDisablesOnlyTheNextEdit) {
    host.SetPasswords("123456", "1234");
    host.SetOnline(true, 1);
    Open();
    TypeInto(SystemPage::kSystemOld, "123456");
    TypeInto(SystemPage::kSystemNew, "111111");
    TypeInto(SystemPage::kSystemConfirm, "111111");
    ASSERT_TRUE(Enabled(SystemPage::kSystemModify));
    // Leaves "12345" as the old password. Each edit controls just the next one, so the
    // confirmation and Modify keep the state they had.
    Key(Edit(SystemPage::kSystemOld), Qt::Key_Backspace);
    RunPosted();
    EXPECT_FALSE(Enabled(SystemPage::kSystemNew));
    EXPECT_EQ(Edit(SystemPage::kSystemNew)->text(), "111111");
    EXPECT_TRUE(Enabled(SystemPage::kSystemConfirm));
    // Modify checks the whole chain again: with a wrong old password nothing
    // is sent and nothing is reset.
    Click(SystemPage::kSystemModify);
    EXPECT_TRUE(host.Link().queue.IsEmpty());
    EXPECT_EQ(FieldToText(host.Image().SystemBlock().Sub(L::sys::kSystemPassword, 6)), "123456");
    EXPECT_EQ(Edit(SystemPage::kSystemNew)->text(), "111111");
}

TEST_F(SystemPageTest, EditsTakeSingleByteCharactersDigitsWhereListedAndHideThePasswords) {
    host.SetOnline(true, 1);
    Open();
    // Every edit enabled, to type into it.
    const int edits[] = {SystemPage::kPanelOld,     SystemPage::kPanelNew,
                         SystemPage::kPanelConfirm, SystemPage::kSystemOld,
                         SystemPage::kSystemNew,    SystemPage::kSystemConfirm,
                         SystemPage::kVerifyEdit,   SystemPage::kNameEdit};
    for (int id : edits) {
        AsciiEdit* edit = Edit(id);
        // Has to happen inside the loop, right before typing: what was typed into the edit before
        // may have locked this one again, as a wrong old password does with the new one.
        edit->setEnabled(true);
        edit->clear();
        // Characters can arrive in two ways, as a key press with text or as the committed text of
        // an input method. Both are tried, because a filter on key presses alone would let the
        // second through.
        Key(edit, Qt::Key_unknown, QString::fromUtf8("中"));
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf8("音乐"));
        QCoreApplication::sendEvent(edit, &composed);
        EXPECT_TRUE(edit->text().isEmpty()) << id;
        TypeInto(id, "a1");
        // These three edits accept digits only, so "a1" leaves "1". The others also take letters,
        // among them the confirmation and verification edits.
        const bool digits = id == SystemPage::kPanelNew || id == SystemPage::kSystemOld ||
                            id == SystemPage::kSystemNew;
        EXPECT_EQ(edit->text(), digits ? "1" : "a1") << id;
        EXPECT_EQ(edit->IsMasked(), id != SystemPage::kNameEdit) << id;
    }
    EXPECT_EQ(Edit(SystemPage::kNameEdit)->maxLength(), 20);
    EXPECT_EQ(Edit(SystemPage::kVerifyEdit)->maxLength(), 6);
    EXPECT_EQ(Edit(SystemPage::kSystemConfirm)->maxLength(), 6);
    EXPECT_EQ(Edit(SystemPage::kPanelConfirm)->maxLength(), 4);
}

// Nothing the page does with a password reaches the message log.
TEST_F(SystemPageTest, PasswordsNeverReachTheLog) {
    // Static because Qt's message handler is a plain function pointer: the lambda cannot capture
    // anything. The list outlives the test, so it is cleared in case the test runs again in the
    // same process.
    static std::vector<QString> logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged.push_back(text); });
    host.SetPasswords("314159", "2718");
    host.SetOnline(true, 0);
    Open();
    TypeInto(SystemPage::kVerifyEdit, "314159");
    Click(SystemPage::kVerifyButton);
    TypeInto(SystemPage::kPanelOld, "2718");
    TypeInto(SystemPage::kPanelNew, "8281");
    TypeInto(SystemPage::kPanelConfirm, "8281");
    Click(SystemPage::kPanelModify);
    // Put back before the checks, so that later messages no longer go into the list. A failed
    // Click() returns to the test, so this line is still reached in that case.
    qInstallMessageHandler(previous);
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains("314159") || line.contains("2718") || line.contains("8281"))
            << line.toStdString();
    }
}

// ---- Settings -------------------------------------------------------------------------

// The page's edit tables, which PageFieldsTest runs over the page catalogue.
class SystemFieldRun : public SystemPageTest {
public:
    // TestBody() is pure virtual in testing::Test; without this empty override the class could not
    // be instantiated.
    void TestBody() override {}

    void SlidersWriteTheirBytesAndShowTheirValues() {
        constexpr int kGain = SystemPage::kFirstGainSlider;
        constexpr int kGainLabel = SystemPage::kFirstGainLabel;
        // One byte holds two settings: the high nibble is the pitch, the low one the sensitivity.
        // From 0x91, pitch 0 must give 0x01 and pitch 14 must give 0xE1, with the low nibble 1
        // untouched.
        host.Image().SystemBlock().Set(L::sys::kPitchSensitivity, 0x91);
        Open();
        // The byte is the slider position, except for the pitch. A gain label shows (position -
        // 20) / 2, so 7 gives -6.5 and 33 gives 6.5; the pitch label shows position - 7.
        const struct {
            int slider;
            int pos;
            int label;
            const char* shown;
            std::size_t offset;
            int byte;
        } cases[] = {
            {SystemPage::kEffectMaxSlider, 50, SystemPage::kEffectMaxLabel, "50", L::sys::kEffectMax,
             50},
            {SystemPage::kMicMaxSlider, 84, SystemPage::kMicMaxLabel, "84", L::sys::kMicMax, 84},
            {SystemPage::kMusicMaxSlider, 12, SystemPage::kMusicMaxLabel, "12", L::sys::kMusicMax, 12},
            {kGain, 0, kGainLabel, "-10.0", L::sys::kInputGain, 0},
            {kGain, 20, kGainLabel, "0.0", L::sys::kInputGain, 20},
            {kGain, 40, kGainLabel, "10.0", L::sys::kInputGain, 40},
            {kGain + 1, 7, kGainLabel + 1, "-6.5", L::sys::kInputGain + 1, 7},
            {kGain + 2, 33, kGainLabel + 2, "6.5", L::sys::kInputGain + 2, 33},
            {kGain + 3, 1, kGainLabel + 3, "-9.5", L::sys::kInputGain + 3, 1},
            // The pitch keeps the sensitivity nibble.
            {SystemPage::kPitchSlider, 0, SystemPage::kPitchLabel, "-7", L::sys::kPitchSensitivity,
             0x01},
            {SystemPage::kPitchSlider, 14, SystemPage::kPitchLabel, "7", L::sys::kPitchSensitivity,
             0xE1},
        };
        // The order of the rows counts, because the clamps at the end are compared as a sequence.
        // The positions 49, 83 and 11, which Slide() sets on the way, must not appear there: just
        // the key step runs the clamp. Gain and pitch run none.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.slider << " at " << c.pos);
            Slide(c.slider, c.pos);
            EXPECT_EQ(LabelText(c.label), c.shown);
            EXPECT_EQ(host.Sys(c.offset), c.byte);
        }
        // Each maximum was in the image when its clamp ran.
        EXPECT_EQ(host.clamped, (std::vector<int>{50, 84, 12}));
    }

    void ListsWriteTheirBytesAndSensitivityKeepsThePitch() {
        // Pitch 14 with sensitivity 0. Choosing item 1 may change the low nibble alone, which
        // gives 0xE1.
        host.Image().SystemBlock().Set(L::sys::kPitchSensitivity, 0xE0);
        Open();
        Choose(SystemPage::kSensitivityList, 1);  // "H"
        EXPECT_EQ(host.Sys(L::sys::kPitchSensitivity), 0xE1);
        Choose(SystemPage::kPhantomList, 1);
        EXPECT_EQ(host.Sys(L::sys::kPhantom), 1);
        // For the lists the item index is the byte written, so item 7 puts 7 into the image.
        Choose(SystemPage::kInputList, 7);  // HDMI3
        EXPECT_EQ(List(SystemPage::kInputList)->currentText(), "HDMI3");
        EXPECT_EQ(host.Sys(L::sys::kInput), 7);
        Choose(SystemPage::kRemoteList, 1);
        EXPECT_EQ(List(SystemPage::kRemoteList)->currentText(), "Enable");
        EXPECT_EQ(host.Sys(L::sys::kRemote), 1);
        EXPECT_TRUE(host.clamped.empty());
    }

    void RefreshShowsTheSystemBlock() {
        Open();
        // A ByteArea is a view of the image, not a copy, so Set() on this constant object changes
        // what the page reads. The values are written after Open(), so the controls can get them
        // from Refresh() alone.
        const ByteArea sys = host.Image().SystemBlock();
        sys.Set(L::sys::kEffectMax, 33);
        sys.Set(L::sys::kMusicMax, 70);
        sys.Set(L::sys::kPhantom, 1);
        sys.Set(L::sys::kInput, 5);
        // Splits into pitch 3 and sensitivity 1, which is the item "H".
        sys.Set(L::sys::kPitchSensitivity, 0x31);
        sys.Set(L::sys::kInputGain + 2, 30);
        sys.Set(L::sys::kRemote, 1);
        page->Refresh();
        EXPECT_EQ(page->Controls().Slider(SystemPage::kEffectMaxSlider)->GetPos(), 33);
        EXPECT_EQ(LabelText(SystemPage::kEffectMaxLabel), "33");
        EXPECT_EQ(LabelText(SystemPage::kMusicMaxLabel), "70");
        EXPECT_EQ(List(SystemPage::kPhantomList)->currentText(), "ON");
        EXPECT_EQ(List(SystemPage::kInputList)->currentText(), "HDMI1");
        EXPECT_EQ(List(SystemPage::kSensitivityList)->currentText(), "H");
        EXPECT_EQ(List(SystemPage::kRemoteList)->currentText(), "Enable");
        EXPECT_EQ(LabelText(SystemPage::kFirstGainLabel + 2), "5.0");
        EXPECT_EQ(page->Controls().Slider(SystemPage::kPitchSlider)->GetPos(), 3);
        // The pitch slider is hidden but still follows the image.
        EXPECT_FALSE(page->Controls().Slider(SystemPage::kPitchSlider)->isVisible());
        // Refresh empties the password groups but keeps the verification text.
        host.SetOnline(true, 0);
        page->Refresh();
        TypeInto(SystemPage::kVerifyEdit, "12");
        TypeInto(SystemPage::kPanelOld, "12");
        page->Refresh();
        EXPECT_EQ(Edit(SystemPage::kVerifyEdit)->text(), "12");
        EXPECT_TRUE(Edit(SystemPage::kPanelOld)->text().isEmpty());
    }
};

TEST_F(SystemPageTest, EasyModeGreysOutPhantomRemoteAndTheInputGains) {
    Open();
    host.fullMode = 0;
    // Changing the host's flag does nothing by itself; ApplyMode() makes the page read it again.
    page->ApplyMode();
    constexpr int kGain = SystemPage::kFirstGainSlider;
    constexpr int kGainLabel = SystemPage::kFirstGainLabel;
    const int greyed[] = {SystemPage::kPhantomList,
                          SystemPage::kRemoteList,
                          kGain,
                          kGain + 1,
                          kGain + 2,
                          kGain + 3,
                          kGainLabel,
                          kGainLabel + 1,
                          kGainLabel + 2,
                          kGainLabel + 3};
    for (int id : greyed) EXPECT_FALSE(Enabled(id)) << id;
    // The counter-check: the three maxima, the sensitivity and the input choice stay usable in
    // easy mode.
    for (int id :
         {SystemPage::kEffectMaxSlider, SystemPage::kMicMaxSlider, SystemPage::kMusicMaxSlider,
          SystemPage::kSensitivityList, SystemPage::kInputList, SystemPage::kEffectMaxLabel}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    host.fullMode = 1;
    page->ApplyMode();
    for (int id : {SystemPage::kPhantomList, SystemPage::kRemoteList, kGain, kGainLabel + 3}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
}

TEST_F(SystemPageTest, LanguageRewritesEveryText) {
    Open();
    EXPECT_EQ(page->Controls().Group(SystemPage::kStoreRightBox)->title(),
              "Save authority management ");
    EXPECT_EQ(page->Controls().Button(SystemPage::kRecallButton)->text(), "Recall Mode");
    host.chinese = true;
    page->ApplyLanguage();
    EXPECT_EQ(page->Controls().Group(SystemPage::kStoreRightBox)->title(),
              QString::fromUtf8("保存权限管理"));
    EXPECT_EQ(page->Controls().Group(SystemPage::kModeBox)->title(), QString::fromUtf8("模式"));
    EXPECT_EQ(CaptionText(SystemPage::kPhantomCaption), QString::fromUtf8("后话筒幻像电源"));
    // This caption shows a state, so the new language must still say that there is no store right.
    EXPECT_EQ(CaptionText(SystemPage::kStoreRightText), QString::fromUtf8("无保存权限"));
    EXPECT_EQ(List(SystemPage::kRemoteList)->itemText(0), "Disable");  // items stay
}

// ---- Level meters ---------------------------------------------------------------------

TEST_F(SystemPageTest, MetersShowTheLevelReply) {
    host.SetOnline(true, 0);
    Open();
    // The first 12 bytes are the levels, the next 12 the limit values, one of each per meter.
    const ByteArea reply = host.Image().LevelReply();
    const int levels[12] = {110, 200, 109, 0, 116, 122, 150, 199, 255, 170, 140, 128};
    // Below 200 the counts fit one segment at 110 and one more for every further 6: 170 gives 1 +
    // 60 / 6 = 11, and 109 gives none. 199 lights 15; from 200 on the clip segment is lit as well
    // and the count is 17.
    const int lit[12] = {1, 17, 0, 0, 2, 3, 7, 15, 17, 11, 6, 4};
    for (int i = 0; i < 12; ++i) reply.Set(std::size_t(i), std::uint8_t(levels[i]));
    // Even meters get 100, which lights the limit lamp, and odd ones 255, which does not. The
    // bytes are there before the first poll, yet CmdPollA must leave the lamps dark.
    for (int i = 0; i < 12; ++i) reply.Set(std::size_t(12 + i), i % 2 ? 255 : 100);
    page->ShowLevels(CmdPollA);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(page->Meter(i)->LitCount(), lit[i]) << i;
        EXPECT_FALSE(page->Meter(i)->IsLit(LevelMeter::kLimitSegment)) << i;
    }
    EXPECT_TRUE(page->Meter(1)->IsLit(LevelMeter::kClipSegment));
    EXPECT_FALSE(page->Meter(7)->IsLit(LevelMeter::kClipSegment));
    // The limit lamps come from the second half of the reply.
    page->ShowLevels(CmdPollB);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(page->Meter(i)->IsLit(LevelMeter::kLimitSegment), i % 2 == 0) << i;
    }
    // The limit lamp is part of the count: level 110 lights one segment, the lamp makes it two.
    EXPECT_EQ(page->Meter(0)->LitCount(), 2);  // the levels stay
    // Off-line every meter goes dark.
    host.SetOnline(false, 0);
    // The reply still holds the old levels, so the dark meters come from the link state and not
    // from the data.
    page->ShowLevels(CmdPollA);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(page->Meter(i)->LitCount(), 0) << i;
}

}  // namespace

// Lets a test elsewhere run the field tables. Each line uses a new temporary object, so every
// table starts with its own host and page and nothing carries over from the one before.
void test::SystemPageFields() {
    SystemFieldRun().SlidersWriteTheirBytesAndShowTheirValues();
    SystemFieldRun().ListsWriteTheirBytesAndSensitivityKeepsThePitch();
    SystemFieldRun().RefreshShowsTheSystemBlock();
}

}  // namespace orv
