// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/PageBuilder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/CompactList.h"
#include "controls/ValueLabel.h"
#include "controls/AsciiEdit.h"
#include "controls/NumEdit.h"
#include "controls/LevelMeter.h"
#include "controls/TrackBar.h"
#include "dsp/DisplayKinds.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"

namespace orv {

namespace {
// The text a control shows for the channel group shown, which names the
// controls after it.
constexpr const char* kGroupTextProperty = "orvGroupText";
}  // namespace

namespace {

// A null pointer gives an empty string, so optional units and captions can be passed in directly.
QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Zero in a table's size stands for "not given": a Slider row with width 0 takes the default 105,
// one with width 80 keeps 80.
int Or(int value, int fallback) {
    return value != 0 ? value : fallback;
}

}  // namespace

// The page and the handlers are held by reference, and the connections made by the Create methods
// capture this builder. The builder must therefore live as long as its controls can still send
// signals. The page is the context object of each connection, so they end when it is destroyed.
PageBuilder::PageBuilder(QWidget& page, PageHandlers& handlers, CurveModels* models)
    : page_(page), handlers_(handlers), models_(models) {}

// Sizes are in dialog units, and only width and height matter to Pixels. The width 0 of the two
// text kinds is deliberate: it tells Pixels to measure the caption.
DialogRect PageBuilder::DefaultSize(ControlKind kind) {
    switch (kind) {
        case ControlKind::LeftText:
        case ControlKind::CentredText:
            return {0, 0, 0, 9};
        case ControlKind::Slider:
            return {0, 0, 105, 10};
        case ControlKind::ValueLabel:
            return {0, 0, 30, 9};
        case ControlKind::NumEdit:
            return {0, 0, 36, 12};
        case ControlKind::List:
            return {0, 0, 67, 12};
        case ControlKind::Button:
            return {0, 0, 50, 14};
        case ControlKind::Trackbar:
            return {0, 0, 100, 15};
        case ControlKind::Graph:
            return {0, 0, 100, 100};
        case ControlKind::Group:
            return {0, 0, 100, 50};
        case ControlKind::TextEdit:
            return {0, 0, 50, 12};
        case ControlKind::Meter:
            return {0, 0, 30, 151};
    }
    return {};
}

// The size is settled in two steps: a zero takes the kind's default, and a width that is still
// zero is measured. A LeftText row with size 0 x 0 gets a height of 9 dialog units and the width
// of its caption; a Slider row with the same zeros gets 105 x 10 units and no measuring.
QRect PageBuilder::Pixels(const ControlRow& row) const {
    const DialogRect fallback = DefaultSize(row.kind);
    const QRect rect = DialogUnits::ToPixels(
        QRect(row.rect.x, row.rect.y, Or(row.rect.w, fallback.w), Or(row.rect.h, fallback.h)));
    if (row.rect.w != 0 || fallback.w != 0) return rect;
    return QRect(rect.topLeft(), QSize(CaptionWidth(row), rect.height()));
}

// Takes the widest of the four texts the row can show (two languages, two modes), since a language
// or mode switch sets new text but never new geometry. With texts of 40, 55, 38 and 50 pixels the
// result is 57. The font is the page's at the time of the call.
int PageBuilder::CaptionWidth(const ControlRow& row) const {
    const QFontMetrics metrics(page_.font());
    int width = 0;
    for (bool chinese : {false, true}) {
        for (int mode : {0, 1}) {
            width = std::max(width, metrics.horizontalAdvance(TextOf(row, chinese, mode)));
        }
    }
    return width + 2;
}

void PageBuilder::Build(std::span<const ControlRow> table) {
    // The map of controls is sorted by id, so the span is kept as well for the order of the
    // layout, which NameControls depends on.
    table_ = table;
    for (const ControlRow& row : table) {
        // A second row of an id is refused: built, it would take the id from
        // the first control, which would stay on the page beyond the reach of
        // every look-up, language switch and Refresh.
        if (controls_.contains(row.id)) {
            qCritical(
                "PageBuilder: control id %d stands twice in the table; the second row "
                "is not built",
                row.id);
            continue;
        }
        QWidget* widget = Create(row);
        widget->setGeometry(Pixels(row));
        // A vertical slider keeps its picture's size, so that its scale lines
        // up with the thumb.
        if (row.kind == ControlKind::Slider && row.axis == SliderAxis::VerticalMaxOnTop) {
            // The table's rectangle then gives only the centre; its size is dropped in favour of
            // the size hint.
            QRect place(QPoint(), widget->sizeHint());
            place.moveCenter(Pixels(row).center());
            widget->setGeometry(place);
        }
        widget->setObjectName(QString::number(row.id));
        // The address is that of the table's own element, not of a copy. NameControls compares it
        // to recognise a refused row.
        controls_[row.id] = Entry{&row, widget};
        // A meter lays its segments out for the size it was given.
        if (auto* meter = qobject_cast<LevelMeter*>(widget)) meter->Setup();
        // A child added to a page that is already on screen stays hidden until it is shown
        // explicitly.
        widget->show();
    }
    // Lists are filled and texts set at once, so that a Refresh before the
    // first language switch finds every list item to select.
    ApplyLanguage(false, 1);
}

// Pairs each kind with the widget class that Typed later casts to, so a change here needs the same
// change in the look-ups. A value outside the listed kinds ends as a plain label, so that Build
// always has a widget to place.
QWidget* PageBuilder::Create(const ControlRow& row) {
    switch (row.kind) {
        case ControlKind::LeftText:
        case ControlKind::CentredText:
            return CreateText(row);
        case ControlKind::Slider:
            return CreateSlider(row);
        case ControlKind::ValueLabel:
            return CreateValueLabel(row);
        case ControlKind::NumEdit:
            return CreateNumEdit(row);
        case ControlKind::List:
            return CreateList(row);
        case ControlKind::Button:
            return CreateButton(row);
        case ControlKind::Trackbar:
            return CreateTrackbar(row);
        case ControlKind::Graph:
            return CreateGraph(row);
        case ControlKind::Group:
            return CreateGroup(row);
        case ControlKind::TextEdit:
            return CreateTextEdit(row);
        case ControlKind::Meter:
            return new LevelMeter(&page_, row.id);
    }
    return CreateText(row);
}

QWidget* PageBuilder::CreateText(const ControlRow& row) {
    auto* label = new QLabel(&page_);
    label->setAlignment((row.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignVCenter);
    return label;
}

QWidget* PageBuilder::CreateGroup(const ControlRow&) {
    auto* group = new QGroupBox(&page_);
    // A frame only: the controls it surrounds are the page's own children,
    // created after it and so drawn over it.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->setFocusPolicy(Qt::NoFocus);
    return group;
}

// A limit of zero or less leaves the edit's own maximum length alone. The validator has to match
// the whole text, so "12" passes and "1a" is refused; the star lets the field be emptied. The
// handler gets only the id and reads the text through the look-up.
QWidget* PageBuilder::CreateTextEdit(const ControlRow& row) {
    const TextRules& rules = row.textRules;
    auto* edit = new AsciiEdit(&page_, row.id, rules.masked);
    if (rules.limit > 0) edit->setMaxLength(rules.limit);
    if (rules.digits) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    const int id = row.id;
    QObject::connect(edit, &AsciiEdit::editChanged, &page_,
                     [this, id](int) { handlers_.TextEdited(id); });
    return edit;
}

// A row without a first picture takes the whole default set. A vertical slider is placed by its
// reversed position, the same way SliderValue and SetSliderValue treat it, so it starts at its
// minimum value. The page step is a tenth of the range in whole numbers, but at least 2: a range
// of 0 to 100 gives 10, and 0 to 15 gives 1, raised to 2.
QWidget* PageBuilder::CreateSlider(const ControlRow& row) {
    auto* slider = new BitmapSlider(&page_, row.id);
    const Pictures art = row.pictures.first ? row.pictures : kSliderPictures;
    slider->SetChannelBitmaps(art.first, art.second);
    slider->SetThumbBitmaps(art.third, art.third);
    slider->SetRange(row.value.min, row.value.max, false);
    if (row.axis == SliderAxis::VerticalMaxOnTop) {
        slider->SetVertical(true);
        slider->SetPosReversed(row.value.min);
    }
    // Page Up / Page Down take a tenth of the range: a larger step than the
    // arrows on every slider, short of the ends on long ones.
    slider->SetPageSize(std::max(2, (row.value.max - row.value.min) / 10));
    const int id = row.id;
    // Tracking and the final setting both arrive as SliderMoved, so a handler cannot tell them
    // apart and must cope with the same position twice.
    QObject::connect(slider, &BitmapSlider::sliderTrack, &page_,
                     [this, id](int, int pos) { handlers_.SliderMoved(id, pos); });
    QObject::connect(slider, &BitmapSlider::sliderSet, &page_,
                     [this, id](int, int pos) { handlers_.SliderMoved(id, pos); });
    return slider;
}

QWidget* PageBuilder::CreateValueLabel(const ControlRow& row) {
    auto* label = new ValueLabel(&page_, row.id);
    const ValueFormat& v = row.value;
    label->SetRange(v.min, v.max);
    label->SetKind(v.kind);
    if (v.kind == kLabelReal) {
        label->SetRealFormat(v.scale, v.offset, Utf8(v.unit));
    } else {
        // These kinds take whole numbers, and lround rounds halves away from zero: a scale of 2.5
        // arrives as 3, an offset of -2.5 as -3. A fraction that must survive needs kLabelReal.
        label->SetFormat(static_cast<int>(std::lround(v.scale)),
                         static_cast<int>(std::lround(v.offset)), Utf8(v.unit));
    }
    // Gives the label a value inside its range until the page sets the real one.
    label->SetValue(v.min);
    return label;
}

// The row's scale serves as the step here, so one ValueFormat can describe a value label and a
// numeric edit alike, and SetSliderAndPartner can hand either of them the same raw value.
QWidget* PageBuilder::CreateNumEdit(const ControlRow& row) {
    auto* edit = new NumEdit(&page_, row.id);
    const ValueFormat& v = row.value;
    edit->SetRange(v.min, v.max);
    edit->SetStep(v.scale);
    edit->SetOffset(v.offset);
    edit->SetKind(v.kind, Utf8(v.unit));
    const int id = row.id;
    QObject::connect(edit, &NumEdit::numEditCommit, &page_,
                     [this, id](int) { handlers_.EditCommitted(id); });
    return edit;
}

// The list starts empty; FillList adds the items at the end of Build. QComboBox sends activated
// only when the user chooses, so selecting an item from code does not reach ListChosen.
QWidget* PageBuilder::CreateList(const ControlRow& row) {
    auto* list = new CompactList(&page_, 13);
    list->setFocusPolicy(Qt::StrongFocus);
    const int id = row.id;
    QObject::connect(list, &QComboBox::activated, &page_,
                     [this, id](int index) { handlers_.ListChosen(id, index); });
    return list;
}

QWidget* PageBuilder::CreateButton(const ControlRow& row) {
    auto* button = new BitmapButton(&page_, row.id);
    // The first picture decides for the whole set: without it the row's second and third are
    // ignored too.
    const Pictures art = row.pictures.first ? row.pictures : kButtonPictures;
    button->SetBitmaps(art.first, art.first, art.first, art.second, art.second, art.second);
    // A row with pictures 10, 11 and no third keeps 10 as its disabled face when released and 11
    // when checked; the default set gives 158 and 154.
    button->SetDisabledBitmaps(art.third ? art.third : art.first, art.second);
    QObject::connect(button, &BitmapButton::buttonClicked, &page_,
                     [this](int id) { handlers_.ButtonClicked(id); });
    return button;
}

// The signal valueChanged also fires when code moves the bar, which is why SetTrackbarPos blocks
// it. Connecting after setRange keeps a value adjusted to the new range from being reported during
// Build.
QWidget* PageBuilder::CreateTrackbar(const ControlRow& row) {
    auto* bar = new TrackBar(&page_);
    bar->setRange(row.value.min, row.value.max);
    const int id = row.id;
    QObject::connect(bar, &QSlider::valueChanged, &page_,
                     [this, id](int pos) { handlers_.Scrolled(id, pos); });
    return bar;
}

QWidget* PageBuilder::CreateGraph(const ControlRow&) {
    Q_ASSERT(models_);
    auto* graph = new EqGraph(*models_, &page_);
    // The graph is one stop of the page's Tab order.
    graph->setFocusPolicy(Qt::StrongFocus);
    return graph;
}

// ---- Language and mode ------------------------------------------------------

QString PageBuilder::TextOf(const ControlRow& row, bool chinese, int fullMode) {
    // Mode 0 is easy mode. A row without an easy text shows its full text in both modes.
    return TextIn(fullMode == 0 && !row.easyText.Empty() ? row.easyText : row.text, chinese);
}

// Each language falls back on the other, so a pair with only a Chinese text shows it in English as
// well.
QString PageBuilder::TextIn(const UiText& text, bool chinese) {
    if (text.Empty()) return QString();
    if (chinese && text.chinese) return QString::fromUtf8(text.chinese);
    return Utf8(text.english ? text.english : text.chinese);
}

// Only labels, bitmap buttons and group boxes take a text; for other widgets the call does
// nothing, so callers need not check the kind.
void PageBuilder::SetText(const Entry& entry, const QString& text) const {
    if (auto* label = qobject_cast<QLabel*>(entry.widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<BitmapButton*>(entry.widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(entry.widget)) {
        group->setTitle(text);
    }
}

// Refills a list whose items depend on the language. A row without an item function is left alone,
// so whatever its page put in the list stays. Equal items end the call early, which leaves the
// selection untouched.
void PageBuilder::FillList(const Entry& entry, bool chinese) const {
    auto* list = qobject_cast<QComboBox*>(entry.widget);
    if (!list || !entry.row->items) return;
    const QStringList items = entry.row->items(chinese);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    if (shown == items) return;
    const QSignalBlocker quiet(list);
    // Read before clear, which resets the index to -1.
    const int index = list->currentIndex();
    list->clear();
    list->addItems(items);
    // The selection is kept by position, not by text. Index 5 in a new list of 4 items becomes 3,
    // and -1 stays -1, which also undoes the first item QComboBox may select by itself when an
    // empty list is filled.
    list->setCurrentIndex(std::min(index, static_cast<int>(items.size()) - 1));
}

// The button gets both languages whichever one is shown, and a pair with a single text supplies it
// twice through TextIn. An empty pair leaves the button's present captions in place.
void PageBuilder::SetCaptions(const Entry& entry, const UiText& text) const {
    if (auto* button = qobject_cast<BitmapButton*>(entry.widget); button && !text.Empty())
        button->SetCaptions(TextIn(text, true), TextIn(text, false));
}

// Writes the table's texts over whatever a group had put there. The mode passed in only selects
// texts here: fullMode_ and the enabling change in ApplyMode alone.
void PageBuilder::ApplyLanguage(bool chinese, int fullMode) {
    for (const auto& [id, entry] : controls_) {
        if (!entry.row->text.Empty()) SetText(entry, TextOf(*entry.row, chinese, fullMode));
        SetCaptions(entry, fullMode == 0 && !entry.row->easyText.Empty() ? entry.row->easyText
                                                                         : entry.row->text);
        FillList(entry, chinese);
    }
    // Comes last because it compares button texts, which the loop has just changed.
    NameControls(chinese, fullMode);
}

// Works in passes: the table walk gives each control its plain name, geometry finds its section,
// repeated names get the section in front, and what still repeats gets a number. The walk
// overwrites or clears the names of the previous call first, so prefixes and numbers do not pile
// up however often this runs.
void PageBuilder::NameControls(bool chinese, int fullMode) const {
    // A control is named after the caption above or before it: the last
    // caption row of the table before it, as the layout puts them, reading
    // what it shows now (a group's or easy mode's text). A name that would
    // repeat on the page for controls of one kind says the section it is in
    // (the last centred caption or group before it: "Low Exciter Freq"), or
    // else the heading it stands under: a left caption whose next row is
    // another caption, so that it labels no control of its own.
    struct Named {
        QWidget* widget;
        QString section;
        QString heading;
    };
    struct Section {
        QWidget* caption;
        QString text;
    };
    std::vector<Named> named;
    std::vector<Section> sections;
    QString caption;
    QLabel* captionLabel = nullptr;
    QString heading;
    bool captionOnly = false;  // the last row was a left caption
    const auto shown = [&](const ControlRow& row, QWidget* widget) {
        // The channel group's text where one is shown (ApplyGroup), else the table's.
        const QVariant group = widget->property(kGroupTextProperty);
        QString text = group.isValid() ? group.toString() : TextOf(row, chinese, fullMode);
        // The trailing colon is dropped so that a caption "Gain:" names its control "Gain"; 0xFF1A
        // is the full-width colon of Chinese text.
        text = text.trimmed();
        while (text.endsWith(':') || text.endsWith(QChar(0xFF1A))) text.chop(1);
        return text;
    };
    for (const ControlRow& row : table_) {
        if (Row(row.id) != &row) continue;  // a refused second row of an id
        QWidget* widget = Control(row.id);
        switch (row.kind) {
            case ControlKind::LeftText:
                // For the rows caption A, caption B, slider, caption C, slider, the second caption
                // finds captionOnly set and makes A the heading. C follows a slider, so A stays
                // the heading for both sliders, which are named B and C.
                if (captionOnly) heading = caption;
                caption = shown(row, widget);
                captionLabel = qobject_cast<QLabel*>(widget);
                captionOnly = true;
                // Continues the loop over the rows, not just the switch, and so skips the reset of
                // captionOnly below.
                continue;
            case ControlKind::CentredText:
            case ControlKind::Group:
                caption = shown(row, widget);
                sections.push_back({widget, caption});
                // Null for a group box, so only a label can be given a buddy further down.
                captionLabel = qobject_cast<QLabel*>(widget);
                // A new section ends the reach of the heading before it.
                heading.clear();
                captionOnly = false;
                continue;
            case ControlKind::Button:
                // A button says its text; one with a picture only (an on/off
                // switch beside a level) is named for what it switches.
                if (row.text.Empty()) {
                    // With the caption "Bass" before it, the button is named "Bass on". Without a
                    // caption the name is emptied, so none is left from an earlier call.
                    widget->setAccessibleName(caption.isEmpty()
                                                  ? QString()
                                                  : caption + (chinese ? QString::fromUtf8(" 开")
                                                                       : QStringLiteral(" on")));
                } else {
                    // An empty accessible name lets the button's own text speak, and nameOf falls
                    // back on that text in the same way.
                    widget->setAccessibleName(QString());
                }
                named.push_back({widget, QString(), heading});
                break;
            case ControlKind::Meter:
                break;  // the meters are named by their page
            case ControlKind::Trackbar:
                widget->setAccessibleName(chinese ? QString::fromUtf8("EQ 频段") : "EQ bands");
                break;
            case ControlKind::Graph:
                widget->setAccessibleName(chinese ? QString::fromUtf8("EQ 曲线") : "EQ graph");
                break;
            default:
                // Several controls may follow one caption and share its name, such as a slider and
                // its value label. That is no repeat, since the comparisons below count only
                // widgets of the same class.
                widget->setAccessibleName(caption);
                named.push_back({widget, QString(), heading});
                // The caption labels its first control, which screen readers
                // on Linux read as the control's label.
                if (captionLabel && !captionLabel->buddy()) captionLabel->setBuddy(widget);
                break;
        }
        captionOnly = false;
    }
    const auto nameOf = [](QWidget* w) {
        if (!w->accessibleName().isEmpty()) return w->accessibleName();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
        return QString();
    };
    // A control's section is the nearest centred caption or group above it
    // whose width spans it, as the eye groups them.
    for (Named& n : named) {
        // Controls and captions are children of the page, so their rectangles share one coordinate
        // system and can be compared directly.
        const QRect at = n.widget->geometry();
        int best = -1;
        for (const Section& section : sections) {
            const QRect head = section.caption->geometry();
            // A caption hidden for the present group must not lend its name. Visibility is asked
            // relative to the page, so the answer also holds while the page itself is not on
            // screen.
            if (!section.caption->isVisibleTo(&page_) && section.caption->isHidden()) continue;
            const bool spans = head.left() <= at.center().x() && at.center().x() <= head.right();
            const bool above = head.top() <= at.top();
            // Keeps the lowest caption that is still above the control. With spanning captions at
            // tops 10 and 80, a control at 120 first takes the one at 10 and then the one at 80; a
            // control at 60 keeps the one at 10. For equal tops the earlier row wins.
            if (!spans || !above || head.top() <= best) continue;
            best = head.top();
            n.section = section.text;
        }
        if (n.section.isEmpty()) n.section = n.heading;
    }
    for (const Named& n : named) {
        const QString name = nameOf(n.widget);
        // A name that already begins with its section is left as it is, which avoids doubling the
        // section's words.
        if (name.isEmpty() || n.section.isEmpty() || name.startsWith(n.section)) continue;
        int same = 0;
        // The control counts itself, so only a result above 1 means a repeat.
        for (const Named& other : named)
            same += other.widget->metaObject() == n.widget->metaObject() &&
                    nameOf(other.widget) == name;
        // The new name is parked in a property because nameOf must still see the old ones. Two
        // sliders named "Freq" under Low and High both count 2 and become "Low Freq" and "High
        // Freq"; if the first were renamed at once, the second would count 1 and stay "Freq".
        if (same > 1) n.widget->setProperty("orvSectionName", n.section + ' ' + name);
    }
    for (const Named& n : named) {
        const QVariant sectioned = n.widget->property("orvSectionName");
        if (!sectioned.isValid()) continue;
        n.widget->setAccessibleName(sectioned.toString());
        // Setting an invalid QVariant removes a dynamic property, so the next call finds nothing
        // left over.
        n.widget->setProperty("orvSectionName", QVariant());
    }
    // What still repeats (sections drawn in the page's picture, not written
    // in its table) is told apart by its place in reading order.
    for (std::size_t i = 0; i < named.size(); ++i) {
        const QString name = named[i].widget->accessibleName();
        if (name.isEmpty()) continue;
        // Numbered names count as repeats too. For three sliders "Gain", the second finds one
        // before it and becomes "Gain 2"; the third finds "Gain" and "Gain 2" and becomes "Gain
        // 3". The space asked for after the name keeps "Gains" from counting.
        int before = 0;
        for (std::size_t j = 0; j < i; ++j)
            before += named[j].widget->metaObject() == named[i].widget->metaObject() &&
                      named[j].widget->accessibleName().startsWith(name) &&
                      (named[j].widget->accessibleName() == name ||
                       named[j].widget->accessibleName().mid(name.size()).startsWith(' '));
        if (before > 0) named[i].widget->setAccessibleName(name + ' ' + QString::number(before + 1));
    }
    // Band strips, wherever a page put them, name their fields by band.
    for (BandStrip* strip : page_.findChildren<BandStrip*>()) strip->ApplyLanguage(chinese);
}

void PageBuilder::ApplyGroup(std::span<const GroupRow> rows, int group, bool chinese) const {
    // Guards both the bit shift in ShownIn and the index into texts, which are valid for groups 0
    // to kMaxGroups - 1.
    if (group < 0 || group >= kMaxGroups) return;
    for (const GroupRow& row : rows) {
        const auto it = controls_.find(row.id);
        if (it == controls_.end()) continue;
        // With bits 0 and 2 set in shownIn, the control shows in groups 0 and 2 and is hidden in
        // group 1.
        it->second.widget->setVisible(row.ShownIn(group));
        const UiText& text = row.texts[static_cast<std::size_t>(group)];
        // Written for an empty text too: the invalid QVariant removes what the previous group
        // left, so NameControls goes back to the table's text.
        it->second.widget->setProperty(kGroupTextProperty,
                                       text.Empty() ? QVariant() : QVariant(TextIn(text, chinese)));
        if (text.Empty()) continue;
        SetText(it->second, TextIn(text, chinese));
        SetCaptions(it->second, text);
    }
    // The controls are named after the captions the group shows.
    NameControls(chinese, fullMode_);
}

void PageBuilder::ApplyMode(bool chinese, int fullMode) {
    // Compared before fullMode_ is overwritten on the next line. The builder starts in full mode,
    // which matches the texts Build writes, so a first call with mode 1 needs no renaming.
    const bool modeChanged = fullMode != fullMode_;
    fullMode_ = fullMode;
    bool captionChanged = false;
    for (const auto& [id, entry] : controls_) {
        if (entry.row->easy == InEasyMode::Disabled) {
            // Joins the mode with what the page last said through Enable. A control the page has
            // switched off therefore stays off when full mode returns.
            entry.widget->setEnabled(fullMode != 0 && entry.pageEnabled);
        }
        if (!entry.row->easyText.Empty()) {
            SetText(entry, TextOf(*entry.row, chinese, fullMode));
            // An empty full text is ignored by SetCaptions, so the button then keeps the captions
            // it has.
            SetCaptions(entry, fullMode == 0 ? entry.row->easyText : entry.row->text);
            captionChanged = true;
        }
    }
    // The controls after a caption that reads differently in easy mode are
    // named after what it reads now.
    if (modeChanged && captionChanged) NameControls(chinese, fullMode);
}

// ---- Look-ups -----------------------------------------------------------------

QWidget* PageBuilder::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.widget;
}

const ControlRow* PageBuilder::Row(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.row;
}

// The row's kind is the proof for the static_cast, since Create makes one widget class for each
// kind. An unknown id and an id of another kind both give null, which lets callers try a look-up
// and test the result.
template <class T>
T* PageBuilder::Typed(int id, ControlKind kind) const {
    const auto it = controls_.find(id);
    if (it == controls_.end() || it->second.row->kind != kind) return nullptr;
    return static_cast<T*>(it->second.widget);
}

BitmapSlider* PageBuilder::Slider(int id) const {
    return Typed<BitmapSlider>(id, ControlKind::Slider);
}
ValueLabel* PageBuilder::Label(int id) const {
    return Typed<ValueLabel>(id, ControlKind::ValueLabel);
}
NumEdit* PageBuilder::Edit(int id) const {
    return Typed<NumEdit>(id, ControlKind::NumEdit);
}
// Returns the Qt base class of the CompactList that was created, which is all the callers here
// need.
QComboBox* PageBuilder::List(int id) const {
    return Typed<QComboBox>(id, ControlKind::List);
}
BitmapButton* PageBuilder::Button(int id) const {
    return Typed<BitmapButton>(id, ControlKind::Button);
}
TrackBar* PageBuilder::Trackbar(int id) const {
    return Typed<TrackBar>(id, ControlKind::Trackbar);
}
EqGraph* PageBuilder::Graph(int id) const {
    return Typed<EqGraph>(id, ControlKind::Graph);
}
QGroupBox* PageBuilder::Group(int id) const {
    return Typed<QGroupBox>(id, ControlKind::Group);
}
AsciiEdit* PageBuilder::TextEdit(int id) const {
    return Typed<AsciiEdit>(id, ControlKind::TextEdit);
}
LevelMeter* PageBuilder::Meter(int id) const {
    return Typed<LevelMeter>(id, ControlKind::Meter);
}

// Two kinds share the QLabel class, so the check is made here instead of in Typed, which accepts
// only one kind.
QLabel* PageBuilder::Text(int id) const {
    const ControlRow* row = Row(id);
    if (!row || (row->kind != ControlKind::LeftText && row->kind != ControlKind::CentredText)) {
        return nullptr;
    }
    return static_cast<QLabel*>(Control(id));
}

// ---- Programmatic changes -------------------------------------------------------

void PageBuilder::SetListIndex(int id, int index) const {
    QComboBox* list = List(id);
    if (!list) return;
    const QSignalBlocker quiet(list);
    // In a list of 4 items, 9 selects index 3 and -7 selects none. An empty list makes both bounds
    // -1, which std::clamp allows.
    list->setCurrentIndex(std::clamp(index, -1, list->count() - 1));
}

void PageBuilder::SetTrackbarPos(int id, int pos) const {
    TrackBar* bar = Trackbar(id);
    if (!bar) return;
    // Without the blocker, valueChanged would call the page's Scrolled handler as if the user had
    // moved the bar.
    const QSignalBlocker quiet(bar);
    bar->setValue(pos);
}

int PageBuilder::SliderValue(int id) const {
    BitmapSlider* slider = Slider(id);
    if (!slider) return -1;
    // Must mirror SetSliderValue: both choose the reversed position by IsVertical, so a value
    // written there is read back here on the same scale.
    return slider->IsVertical() ? slider->GetPosReversed() : slider->GetPos();
}

void PageBuilder::SetSliderValue(int id, int value) const {
    BitmapSlider* slider = Slider(id);
    if (!slider) return;
    if (slider->IsVertical()) {
        // Brings the value into the slider's range before it is reversed; the horizontal branch
        // hands it on unchanged.
        slider->SetPosReversed(std::clamp(value, slider->GetMin(), slider->GetMax()));
    } else {
        slider->SetPos(value);
    }
}

void PageBuilder::Enable(int id, bool on) const {
    const auto it = controls_.find(id);
    if (it == controls_.end()) return;
    const Entry& entry = it->second;
    // Recorded even when easy mode keeps the control grey. After Enable with true in easy mode the
    // control stays disabled, and the next ApplyMode with full mode enables it from this flag.
    entry.pageEnabled = on;
    const bool modeAllows = entry.row->easy != InEasyMode::Disabled || fullMode_ != 0;
    entry.widget->setEnabled(on && modeAllows);
}

// The partner may be a value label or a numeric edit: the look-up of the wrong kind gives null, so
// at most one of the two is set. Unknown ids are passed over in silence.
void PageBuilder::SetSliderAndPartner(int sliderId, int partnerId, int raw) const {
    if (Slider(sliderId)) SetSliderValue(sliderId, raw);
    if (ValueLabel* label = Label(partnerId)) label->SetValue(raw);
    if (NumEdit* edit = Edit(partnerId)) edit->SetValue(raw);
}

}  // namespace orv
