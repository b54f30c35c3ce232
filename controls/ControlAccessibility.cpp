// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ControlAccessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>
#include <map>
#include <QRegularExpression>
#include <mutex>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/LevelMeter.h"
#include "controls/TabStrip.h"
#include "controls/NumEdit.h"
#include "controls/ValueLabel.h"

namespace orv {

namespace {

// Describes the custom controls to screen readers through Qt's accessibility framework. Once
// Install has registered Factory, Qt asks it for an interface per control; the interfaces keep no
// copy of the control's state but read it at each query, and they turn actions into key events,
// mouse events, clicks or popups so that a control reacts as it does to a user. The static
// functions turn what a display shows into spoken text and numbers. Changes travel the other way:
// ValueChanged, TabChosen and TabFocused build events and pass them to Announce, which tells the
// listener first and then Qt.
constexpr const char* kFrame = "orvAccessibleFrame";
// The tab of a strip whose focus was said last since the strip took the focus.
constexpr const char* kTabFocusSaid = "orvTabFocusSaid";

// Gives an empty string for a null display or a widget of another type; SliderText then falls back
// to the position.
QString DisplayText(const QWidget* display) {
    if (const auto* label = qobject_cast<const ValueLabel*>(display)) return label->Text();
    if (const auto* edit = qobject_cast<const NumEdit*>(display)) return edit->text();
    return QString();
}

// Speaks for a slider in one of two scales: the numbers its display shows, or its raw positions.
// Value, minimum, maximum and step each ask SliderNumbers afresh, so they stay in the same scale
// as long as the slider and its display do not change between the queries.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(BitmapSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the value interface is the second base class, so its address differs
        // from that of the object, and a plain `this` passed through void* would point to the
        // wrong part.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return ControlAccessibility::SliderText(*Slider());
        return QAccessibleWidget::text(t);
    }
    // Where the display shows a number in a unit, the value is that number
    // in the range and steps it can show, as a screen reader that reads the
    // number should hear it; elsewhere ("OFF", words) the position, whose
    // text is the value text.
    QVariant currentValue() const override {
        const auto numbers = ControlAccessibility::SliderNumbers(*Slider());
        return numbers ? QVariant(numbers->value) : QVariant(Slider()->GetPos());
    }
    // Moves the slider as a key would, so its page writes and sends the value.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that is not a number is refused here, and so is any change to a disabled slider.
        if (!ok || !Slider()->isEnabled()) return;
        // The incoming value is in the scale currentValue reports. With shown numbers it is
        // matched to the position showing the nearest one; otherwise it is itself a position,
        // rounded to the nearest whole, so 2.5 becomes 3. StepTo clamps the result to the range.
        const std::optional<int> pos =
            ControlAccessibility::SliderNumbers(*Slider())
                ? ControlAccessibility::SliderPositionOf(*Slider(), v)
                : std::optional<int>(static_cast<int>(std::lround(v)));
        if (!pos) return;
        // Sent before the step, so the control knows that an assistive tool is behind the change
        // by the time the position moves.
        ControlAccessibility::BeginAssistedChange(Slider());
        Slider()->StepTo(*pos);
    }
    QVariant maximumValue() const override {
        const auto numbers = ControlAccessibility::SliderNumbers(*Slider());
        return numbers ? QVariant(numbers->max) : QVariant(Slider()->GetMax());
    }
    QVariant minimumValue() const override {
        const auto numbers = ControlAccessibility::SliderNumbers(*Slider());
        return numbers ? QVariant(numbers->min) : QVariant(Slider()->GetMin());
    }
    QVariant minimumStepSize() const override {
        const auto numbers = ControlAccessibility::SliderNumbers(*Slider());
        return numbers ? QVariant(numbers->step) : QVariant(1);
    }

    // Increase and decrease are the Up and Down keys: the slider steps and
    // tells its page exactly as when the user presses them.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Slider()->isEnabled())
            names << QAccessibleActionInterface::increaseAction()
                  << QAccessibleActionInterface::decreaseAction();
        return names;
    }
    // Up raises the value in both orientations. A vertical slider of 0..100 at position 30 stands
    // for 70; the key moves it to position 29, which stands for 71. A horizontal one simply goes
    // from 30 to 31. Both events are delivered before this returns.
    void doAction(const QString& name) override {
        int key = 0;
        if (name == QAccessibleActionInterface::increaseAction()) key = Qt::Key_Up;
        if (name == QAccessibleActionInterface::decreaseAction()) key = Qt::Key_Down;
        if (key == 0 || !Slider()->isEnabled()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Slider(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Slider(), &release);
    }

private:
    BitmapSlider* Slider() const { return static_cast<BitmapSlider*>(widget()); }
};

// Reads a value label as static text. Its accessible name doubles as the caption in which Spoken
// looks for a unit, and a label without a name is named by the text it shows.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<ValueLabel*>(widget());
        if (t == QAccessible::Value)
            return ControlAccessibility::Spoken(label->Text(), widget()->accessibleName());
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return label->Text();
        return QAccessibleWidget::text(t);
    }
};

class MeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit MeterAccessible(LevelMeter* meter)
        : QAccessibleWidget(meter, QAccessible::ProgressBar) {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return ControlAccessibility::MeterText(*Meter());
        return QAccessibleWidget::text(t);
    }
    // In the unit of the meter's scale.
    QVariant currentValue() const override { return ControlAccessibility::MeterDb(*Meter()); }
    // A meter only displays, so a value set from outside is ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Meter()->TopDb(); }
    QVariant minimumValue() const override {
        // Equals what MeterDb returns for a dark meter, one step below the lowest mark, so the
        // current value does not fall under the minimum.
        return Meter()->TopDb() - LevelMeter::kDbPerSegment * LevelMeter::kClipSegment;
    }
    QVariant minimumStepSize() const override { return LevelMeter::kDbPerSegment; }

private:
    const LevelMeter* Meter() const { return static_cast<LevelMeter*>(widget()); }
};

// Qt on Linux names a closed list after its current item and expects a
// label to point at it; a list given a name (a page's caption, a band
// strip's "Type band 3") says it itself. The value is the current item.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return List()->currentText();
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? List()->currentText()
                                                         : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = List()->view() && List()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{QAccessibleActionInterface::showMenuAction()} +
               QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Press opens the drop-down just as the menu action does, since a closed list has no other
        // press behaviour to offer.
        if (name == QAccessibleActionInterface::showMenuAction() ||
            name == QAccessibleActionInterface::pressAction()) {
            List()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

// A button that shows a state is a toggle button with that state, one of a
// group of choices a radio button; pressing it clicks it as the mouse does.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(BitmapButton* button)
        : QAccessibleWidget(button, button->IsChoice() ? QAccessible::RadioButton
                                                       : QAccessible::Button) {}
    QAccessible::Role role() const override {
        // Asked anew at each query, because the role given to the constructor is fixed when the
        // interface is made and Qt keeps the interface.
        return Button()->IsChoice() ? QAccessible::RadioButton : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A plain button stays uncheckable, so a screen reader does not announce a checked state
        // that means nothing for it.
        if (Button()->IsSwitch() || Button()->IsChoice()) {
            s.checkable = true;
            s.checked = Button()->GetChecked();
        }
        if (Button()->isDown()) s.pressed = true;
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Button()->isEnabled()) {
            names.prepend(QAccessibleActionInterface::pressAction());
            // Choices are offered press but not toggle, as a radio button is chosen rather than
            // switched. doAction still accepts either name and clicks.
            if (Button()->IsSwitch() && !Button()->IsChoice())
                names << QAccessibleActionInterface::toggleAction();
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (Button()->isEnabled() && (name == QAccessibleActionInterface::pressAction() ||
                                      name == QAccessibleActionInterface::toggleAction())) {
            Button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    BitmapButton* Button() const { return static_cast<BitmapButton*>(widget()); }
};

// One tab of a tab strip: a page tab named by its text, selected while its
// page shows; pressing it chooses it as a click does.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A tab is not a QObject of its own, so it is known by strip and index. The guarded pointer
    // turns null when the strip is destroyed, and the methods that need the strip test for that.
    TabAccessible(TabStrip* strip, int index) : strip_(strip), index_(index) {}

    // An interface can outlive its tab: once the strip has fewer tabs than this index needs, it
    // reports itself invalid until the count grows again.
    bool isValid() const override { return strip_ && index_ < strip_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        // The window has to come from the strip, because object() returns null and offers no way
        // to find it.
        return strip_ && strip_->window() ? strip_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return strip_ ? QAccessible::queryAccessibleInterface(strip_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return QString();
        return strip_->TabText(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = strip_->TabRect(index_);
        // TabRect is in the strip's coordinates while accessibility expects screen coordinates,
        // hence the mapping of the corner.
        return QRect(strip_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = strip_->GetCurSel() == index_;
        s.focusable = true;
        // Only the selected tab can have the focus, which matches the child that the strip's
        // focusChild returns.
        s.focused = s.selected && strip_->hasFocus();
        s.invisible = !strip_->isVisible();
        s.disabled = !strip_->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !strip_->isEnabled()) return;
        // The click is played as a press and a release at the tab's centre, so the strip runs its
        // ordinary mouse handling and its own selection code.
        const QPointF at = strip_->TabRect(index_).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, strip_->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip_.data(), &press);
        // The button being released is no longer among the held buttons, which is how Qt reports a
        // real release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, strip_->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip_.data(), &release);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TabStrip> strip_;
    int index_;
};

// A tab strip is a page-tab list whose children are its tabs.
class TabStripAccessible : public QAccessibleWidget {
public:
    explicit TabStripAccessible(TabStrip* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}
    ~TabStripAccessible() override {
        // The tab interfaces have no QObject whose destruction would make Qt drop them, so they
        // are deleted here by the ids that child() recorded.
        for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
    }
    // The tabs, then the widgets inside the strip (the page shown).
    int childCount() const override { return Strip()->Count() + QAccessibleWidget::childCount(); }
    // Tabs come first and the strip's child widgets after them. With 3 tabs, indexes 0 to 2 are
    // tabs and index 4 is widget child 1. A tab's interface is made when first asked for and found
    // again by its id, so a screen reader keeps meeting the same object for the same index.
    QAccessibleInterface* child(int index) const override {
        const int tabs = Strip()->Count();
        if (index >= tabs) return QAccessibleWidget::child(index - tabs);
        if (index < 0) return nullptr;
        if (const auto it = tabs_.find(index); it != tabs_.end())
            return QAccessible::accessibleInterface(it->second);
        auto* tab = new TabAccessible(Strip(), index);
        // Registering hands the interface to Qt's cache, which owns it from then on; the map keeps
        // just the id, for later lookup and for the destructor.
        tabs_[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }
    // The inverse of child(): with 3 tabs, widget child 1 gives index 4. The failure value is
    // tested before the shift, or -1 would turn into 2 and name a tab.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : tabs_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        const int inside = QAccessibleWidget::indexOfChild(child);
        return inside < 0 ? -1 : Strip()->Count() + inside;
    }
    QString text(QAccessible::Text t) const override {
        // An unnamed strip goes by its selected tab's text, which is why TabChosen announces a new
        // name along with the selection.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Strip()->GetCurSel() >= 0 ? Strip()->TabText(Strip()->GetCurSel()) : QString();
        return QAccessibleWidget::text(t);
    }
    // The keyboard is on the selected tab while the strip has it.
    QAccessibleInterface* focusChild() const override {
        const int current = Strip()->GetCurSel();
        if (Strip()->hasFocus() && current >= 0) return child(current);
        return QAccessibleWidget::focusChild();
    }

private:
    TabStrip* Strip() const { return static_cast<TabStrip*>(widget()); }
    mutable std::map<int, QAccessible::Id> tabs_;
};

// Returns a new interface for the first type that matches, or null, which leaves the object to
// Qt's other factories. Subclasses match too, so a CompactList is handled as a QComboBox. Editable
// lists are left to Qt, and the frame property is tested last, so it cannot override a control's
// own interface.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* slider = qobject_cast<BitmapSlider*>(object)) return new SliderAccessible(slider);
    if (auto* label = qobject_cast<ValueLabel*>(object)) return new LabelAccessible(label);
    if (auto* meter = qobject_cast<LevelMeter*>(object)) return new MeterAccessible(meter);
    // Interfaces are kept once made, so a list's is made whether or not it
    // has been named yet.
    if (auto* list = qobject_cast<QComboBox*>(object); list && !list->isEditable())
        return new ListAccessible(list);
    if (auto* button = qobject_cast<BitmapButton*>(object)) return new ButtonAccessible(button);
    if (auto* strip = qobject_cast<TabStrip*>(object)) return new TabStripAccessible(strip);
    if (auto* window = qobject_cast<QWidget*>(object); window && window->property(kFrame).toBool())
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

}  // namespace

// Can be called from every control's constructor, as BitmapSlider does; the flag lets only the
// first call register the factory.
void ControlAccessibility::Install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(Factory); });
}

// Call this before anything asks for the window's interface. Factory reads the property only while
// making one, and Qt keeps the interface it was given.
void ControlAccessibility::MarkAsFrame(QWidget* window) {
    Install();
    window->setProperty(kFrame, true);
}

// Links the pair in both directions: the slider reads its text from the display, and the display
// learns which slider it shows. A display of another type is still stored in the slider, but
// SliderText finds no text in it and speaks the position.
void ControlAccessibility::ShowValueOf(QWidget* display, BitmapSlider* slider) {
    if (!display || !slider) return;
    slider->SetValueDisplay(display);
    if (auto* label = qobject_cast<ValueLabel*>(display)) label->SetShownSlider(slider);
    if (auto* edit = qobject_cast<NumEdit*>(display)) edit->SetShownSlider(slider);
}

// Puts a number and its unit apart so that they are read as two words. "12" under the caption
// "Gain (dB)" becomes "12 dB", and "-3.5dB" becomes "-3.5 dB". Text in any other form, such as
// "OFF", is only trimmed.
QString ControlAccessibility::Spoken(const QString& shown, const QString& caption) {
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    static const QRegularExpression numberAndUnit(
        QStringLiteral("^([-+]?\\d+(?:\\.\\d+)?)([A-Za-z]+)$"));
    // Full-width brackets are accepted as well, since captions may be in Chinese. The first
    // bracketed run of letters or percent signs counts as the unit.
    static const QRegularExpression bracketed(QStringLiteral("[(（]([A-Za-z%]+)[)）]"));
    const QString text = shown.trimmed();
    if (number.match(text).hasMatch()) {
        const QRegularExpressionMatch unit = bracketed.match(caption);
        return unit.hasMatch() ? text + ' ' + unit.captured(1) : text;
    }
    if (const QRegularExpressionMatch m = numberAndUnit.match(text); m.hasMatch())
        return m.captured(1) + ' ' + m.captured(2);
    return text;
}

QString ControlAccessibility::SliderText(const BitmapSlider& slider) {
    if (const QWidget* display = slider.ValueDisplay()) {
        const QString shown = DisplayText(display);
        if (!shown.isEmpty()) {
            // The display's own name is preferred as the source of the unit; the slider's name
            // serves when the display has none.
            const QString caption =
                display->accessibleName().isEmpty() ? slider.accessibleName() : display->accessibleName();
            return Spoken(shown, caption);
        }
    }
    return QString::number(slider.GetPos());
}

std::optional<double> ControlAccessibility::ShownNumber(const QString& shown) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?\\d+(?:\\.\\d+)?)\\s*[A-Za-z%]*(?:\\s.*)?$"));
    const QRegularExpressionMatch m = number.match(shown);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toDouble();
}

namespace {

// The raw value the display of `slider` shows at position `pos`, when the
// display shows the slider's value (a vertical slider's top is its highest
// value); none when what it shows now is not the slider's position.
std::optional<int> DisplayedRaw(const BitmapSlider& slider, int pos) {
    const QWidget* display = slider.ValueDisplay();
    int shown = 0;
    if (const auto* label = qobject_cast<const ValueLabel*>(display)) shown = label->GetValue();
    else if (const auto* edit = qobject_cast<const NumEdit*>(display)) shown = edit->Value();
    else return std::nullopt;
    // Mirrors a vertical slider's position as GetPosReversed does: on 0..100, position 30 stands
    // for 70.
    const auto raw = [&](int p) { return slider.IsVertical() ? slider.GetMax() + slider.GetMin() - p : p; };
    // The current position serves as the test. If the display's value differs from it, the display
    // uses another scale or has not caught up, and no other position can be converted by this rule
    // either.
    if (shown != raw(slider.GetPos())) return std::nullopt;
    return raw(pos);
}

// Lets the display format the value of a position the slider is not at, so the whole range can be
// examined without moving anything.
std::optional<double> NumberAt(const BitmapSlider& slider, int pos) {
    const std::optional<int> raw = DisplayedRaw(slider, pos);
    if (!raw) return std::nullopt;
    const QWidget* display = slider.ValueDisplay();
    QString text;
    if (const auto* label = qobject_cast<const ValueLabel*>(display)) text = label->TextOf(*raw);
    else if (const auto* edit = qobject_cast<const NumEdit*>(display)) text = edit->TextOf(*raw);
    return ControlAccessibility::ShownNumber(text);
}

}  // namespace

std::optional<ControlAccessibility::ShownNumbers> ControlAccessibility::SliderNumbers(
    const BitmapSlider& slider) {
    // Every position shows a number, or the slider reads its position: a
    // screen reader must not hear numbers of two kinds from one control.
    ShownNumbers numbers;
    const int pos = slider.GetPos();
    // Walks the whole range and formats a text for each position, so the cost of one query grows
    // with the range. A single position without a number, such as one shown as "OFF", puts the
    // slider back to plain positions.
    for (int p = slider.GetMin(); p <= slider.GetMax(); ++p) {
        const std::optional<double> n = NumberAt(slider, p);
        if (!n) return std::nullopt;
        // The first position seeds both bounds. After that each number is compared, because on a
        // vertical slider the numbers may fall as the position grows.
        if (p == slider.GetMin() || *n < numbers.min) numbers.min = *n;
        if (p == slider.GetMin() || *n > numbers.max) numbers.max = *n;
        if (p == pos) numbers.value = *n;
    }
    // The step toward the next position, or from the last one at the end.
    const int next = pos < slider.GetMax() ? pos + 1 : pos - 1;
    // The loop has found a number at every position, so the neighbour's can be read without a
    // test. A current number of 3.5 beside 4.0 gives a step of 0.5. In a range of one position
    // there is no neighbour and the step keeps its initial value.
    if (next >= slider.GetMin() && next != pos)
        numbers.step = std::abs(*NumberAt(slider, next) - numbers.value);
    return numbers;
}

// Finds the position whose shown number is nearest to the value. The comparison is strict, so the
// lower position wins a tie: with 0, 1 and 2 shown, 1.5 is at distances 1.5, 0.5 and 0.5 and gives
// position 1. An empty range or a position without a number gives none.
std::optional<int> ControlAccessibility::SliderPositionOf(const BitmapSlider& slider, double value) {
    std::optional<int> best;
    double distance = 0;
    for (int p = slider.GetMin(); p <= slider.GetMax(); ++p) {
        const std::optional<double> n = NumberAt(slider, p);
        if (!n) return std::nullopt;
        if (!best || std::abs(*n - value) < distance) {
            best = p;
            distance = std::abs(*n - value);
        }
    }
    return best;
}

QString ControlAccessibility::MeterText(const LevelMeter& meter) {
    // The level is the mark of the highest lit segment on the meter's scale;
    // dark, it is below the lowest.
    int lit = 0;
    // Lit segments are counted, not located, so the count stands for the highest one as long as
    // they light from the bottom without gaps. The clip and limit segments are tested apart,
    // below.
    for (int i = 0; i < LevelMeter::kClipSegment; ++i) lit += meter.IsLit(i) ? 1 : 0;
    const int lowest = meter.TopDb() - LevelMeter::kDbPerSegment * (LevelMeter::kClipSegment - 1);
    if (lit == 0) return QStringLiteral("< %1 %2").arg(lowest).arg(meter.Unit());
    QString text = QStringLiteral("%1 %2").arg(MeterDb(meter)).arg(meter.Unit());
    if (meter.IsLit(LevelMeter::kClipSegment)) text += QStringLiteral(", Clip");
    if (meter.IsLit(LevelMeter::kLimitSegment)) text += QStringLiteral(", Limit");
    return text;
}

// Each lit segment adds one step below the top mark. With a top of 0, steps of 3 and a clip
// segment of 8, eight lit segments give 0, one gives -21 and a dark meter gives -24.
int ControlAccessibility::MeterDb(const LevelMeter& meter) {
    int lit = 0;
    for (int i = 0; i < LevelMeter::kClipSegment; ++i) lit += meter.IsLit(i) ? 1 : 0;
    const int lowest = meter.TopDb() - LevelMeter::kDbPerSegment * (LevelMeter::kClipSegment - 1);
    return lit == 0 ? lowest - LevelMeter::kDbPerSegment
                    : meter.TopDb() - LevelMeter::kDbPerSegment * (LevelMeter::kClipSegment - lit);
}

int ControlAccessibility::AssistedChangeType() {
    // Registered once and kept, so senders and receivers compare against the same number for the
    // life of the program.
    static const int type = QEvent::registerEventType();
    return type;
}

void ControlAccessibility::BeginAssistedChange(QWidget* control) {
    if (!control) return;
    QEvent event(static_cast<QEvent::Type>(AssistedChangeType()));
    // Delivered at once, so the control has handled the event before the caller goes on to change
    // the value. The event lives on the stack and could not be posted.
    QCoreApplication::sendEvent(control, &event);
}

// Call this after the strip has changed its selection: `was` is the earlier index, and the new one
// is read from the strip.
void ControlAccessibility::TabChosen(TabStrip& strip, int was) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&strip);
    if (!list) return;
    const int now = strip.GetCurSel();
    // The earlier tab may have been removed or may be the same one; in both cases there is no
    // deselection to announce.
    if (was >= 0 && was < strip.Count() && was != now) {
        if (QAccessibleInterface* old = list->child(was)) {
            QAccessibleEvent removed(old, QAccessible::SelectionRemove);
            Announce(removed);
        }
    }
    QAccessibleInterface* tab = now < 0 ? nullptr : list->child(now);
    if (!tab) return;
    QAccessibleEvent selected(tab, QAccessible::Selection);
    Announce(selected);
    if (strip.accessibleName().isEmpty()) {
        QAccessibleEvent renamed(&strip, QAccessible::NameChanged);
        Announce(renamed);
    }
    if (strip.hasFocus()) {
        QAccessibleEvent focused(tab, QAccessible::Focus);
        Announce(focused);
        // Remembered so that the check queued by TabFocused does not announce the same tab's focus
        // a second time.
        strip.setProperty(kTabFocusSaid, now);
    }
}

void ControlAccessibility::TabFocused(TabStrip& strip) {
    // A press on a tab focuses the strip and chooses the tab, which says it
    // has the focus already.
    strip.setProperty(kTabFocusSaid, -1);
    // Queued so that the rest of a mouse press runs first. If a press focuses the strip and
    // chooses tab 2, TabChosen stores 2 and the queued call finds it and stays quiet. If the focus
    // arrives by keyboard, the stored -1 differs from the current tab and the focus is announced.
    QMetaObject::invokeMethod(
        &strip,
        [strip = QPointer<TabStrip>(&strip)] {
            // By the time this runs the strip may be gone, may have lost the focus or may have no
            // tab selected.
            if (!strip || !strip->hasFocus() || strip->GetCurSel() < 0) return;
            if (strip->property(kTabFocusSaid).toInt() == strip->GetCurSel()) return;
            strip->setProperty(kTabFocusSaid, strip->GetCurSel());
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip.data());
            QAccessibleInterface* tab = list ? list->child(strip->GetCurSel()) : nullptr;
            if (!tab) return;
            QAccessibleEvent focused(tab, QAccessible::Focus);
            Announce(focused);
        },
        Qt::QueuedConnection);
}

// Call this once the control holds its new value, because the text sent with the event is read
// back through the control's own interface. A control without an interface is announced with an
// empty text.
void ControlAccessibility::ValueChanged(QObject* control) {
    if (!control) return;
    QAccessibleValueChangeEvent event(control, QVariant());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    const QString text = accessible ? accessible->text(QAccessible::Value) : QString();
    event.setValue(text);
    Announce(event);
    // A control described by its value (the EQ graph by its summary) says
    // the new description too: tools keep the one they read until told.
    if (!text.isEmpty() && accessible->text(QAccessible::Description) == text) {
        QAccessibleEvent described(control, QAccessible::DescriptionChanged);
        Announce(described);
    }
}

namespace {
// At most one listener is held, and none at the start.
ControlAccessibility::Listener listener = nullptr;
}

// Replaces the earlier listener; null turns listening off.
void ControlAccessibility::SetListener(Listener l) {
    listener = l;
}

// The listener sees the event before Qt does. The callers here build their events on the stack, so
// a listener must not keep the pointer after it returns.
void ControlAccessibility::Announce(QAccessibleEvent& event) {
    if (listener) listener(&event);
    QAccessible::updateAccessibility(&event);
}

}  // namespace orv
