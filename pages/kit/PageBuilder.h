// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a page's controls from its control table and keeps them by id. The
// same table drives the language switch (every text of the table in the
// chosen language, the easy-mode texts in easy mode, language-dependent list
// items refilled with the selection kept) and the mode switch (exactly the
// rows marked InEasyMode::Disabled are greyed in easy mode; no other control
// is touched, so a page's own enabling, such as channel buttons while a link
// is on, stays as the page set it). A control that easy mode greys and that
// the page also enables by itself is enabled through Enable: it is enabled
// only when both the page and the mode allow it.
//
// Positions are dialog units of the dialog font, turned into pixels by
// DialogUnits::ToPixels in one place (Pixels). Every control is connected to the
// page's PageHandlers.

#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <span>

#include "controls/DialogUnits.h"
#include "pages/kit/ControlRow.h"
#include "pages/kit/GroupRow.h"
#include "pages/kit/PageHandlers.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace orv {

class BitmapButton;
class BitmapSlider;
class EqGraph;
class CurveModels;
class ValueLabel;
class AsciiEdit;
class NumEdit;
class LevelMeter;
class TrackBar;

class PageBuilder {
public:
    // The page pictures: slider channel 142 with 155 as its second picture,
    // thumb 141; button faces 152 released, 154 checked, and the flat face 158
    // of a disabled button that is not checked (a checked one keeps its
    // checked face; the caption is greyed either way).
    static constexpr Pictures kSliderPictures{142, 155, 141};
    static constexpr Pictures kButtonPictures{152, 154, 158};

    // `models` is needed by a table with a graph.
    PageBuilder(QWidget& page, PageHandlers& handlers, CurveModels* models = nullptr);

    // Creates every row of the table as a child of the page, placed, set up
    // (range, kind, unit, pictures, list items) and connected. The table must
    // outlive the builder (pages keep theirs as static constexpr arrays).
    // Texts are left for ApplyLanguage. A row whose id an earlier row has is
    // refused: reported as a critical message and not built, so the first
    // control keeps the id (TableProblems names such a table before any page
    // is built).
    void Build(std::span<const ControlRow> table);

    // ---- The language and mode switches -----------------------------------
    void ApplyLanguage(bool chinese, int fullMode);
    void ApplyMode(bool chinese, int fullMode);
    // The text a row shows for a language and mode (empty for none).
    static QString TextOf(const ControlRow& row, bool chinese, int fullMode);
    // A text pair in a language: the English text where there is no Chinese one.
    static QString TextIn(const UiText& text, bool chinese);
    // A page with groups (GroupRow.h): shows the rows' controls that `group`
    // shows, hides the others, and gives them the group's texts (call after
    // ApplyLanguage, which writes the control table's texts).
    void ApplyGroup(std::span<const GroupRow> rows, int group, bool chinese) const;

    // ---- Controls by id (null when the id is not a row of that kind) -------
    QWidget* Control(int id) const;
    const ControlRow* Row(int id) const;
    BitmapSlider* Slider(int id) const;
    ValueLabel* Label(int id) const;
    NumEdit* Edit(int id) const;
    QComboBox* List(int id) const;
    BitmapButton* Button(int id) const;
    QLabel* Text(int id) const;
    TrackBar* Trackbar(int id) const;
    EqGraph* Graph(int id) const;
    QGroupBox* Group(int id) const;
    AsciiEdit* TextEdit(int id) const;
    LevelMeter* Meter(int id) const;
    std::span<const ControlRow> Table() const { return table_; }

    // ---- Programmatic changes that report nothing back ---------------------
    // Selects a list item (clamped to the list; -1 for none).
    void SetListIndex(int id, int index) const;
    void SetTrackbarPos(int id, int pos) const;
    // A slider and its value label (or numeric edit) both show raw.
    void SetSliderAndPartner(int sliderId, int partnerId, int raw) const;
    // A slider's value: its position, reversed for a vertical slider whose
    // maximum is at the top (SliderAxis). -1 when `id` is no slider.
    int SliderValue(int id) const;
    void SetSliderValue(int id, int value) const;
    // The page's own enabling of a control (a channel button while a link is
    // on). A row that easy mode greys stays disabled in easy mode whatever
    // the page says, and gets the page's state back in full mode.
    void Enable(int id, bool on) const;

    // ---- Geometry ------------------------------------------------------------
    // Dialog units to pixels, with the kind's default size for a zero width
    // or height.
    QRect Pixels(const ControlRow& row) const;
    static DialogRect DefaultSize(ControlKind kind);

private:
    struct Entry {
        const ControlRow* row = nullptr;
        QWidget* widget = nullptr;
        // What the page last said through Enable.
        mutable bool pageEnabled = true;
    };

    // Accessible names: every control after its caption in the language.
    void NameControls(bool chinese, int fullMode) const;
    QWidget* Create(const ControlRow& row);
    QWidget* CreateSlider(const ControlRow& row);
    QWidget* CreateValueLabel(const ControlRow& row);
    QWidget* CreateNumEdit(const ControlRow& row);
    QWidget* CreateList(const ControlRow& row);
    QWidget* CreateButton(const ControlRow& row);
    QWidget* CreateTrackbar(const ControlRow& row);
    QWidget* CreateText(const ControlRow& row);
    QWidget* CreateGraph(const ControlRow& row);
    QWidget* CreateGroup(const ControlRow& row);
    QWidget* CreateTextEdit(const ControlRow& row);
    void SetText(const Entry& entry, const QString& text) const;
    // A button's caption in both languages (BitmapButton::SetCaptions).
    void SetCaptions(const Entry& entry, const UiText& text) const;
    void FillList(const Entry& entry, bool chinese) const;
    int CaptionWidth(const ControlRow& row) const;
    template <class T>
    T* Typed(int id, ControlKind kind) const;

    QWidget& page_;
    PageHandlers& handlers_;
    CurveModels* models_;
    std::span<const ControlRow> table_;
    std::map<int, Entry> controls_;
    int fullMode_ = 1;  // of the last ApplyMode
};

}  // namespace orv
