// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ControlAccessibility.h"

#include <QAccessibleWidget>
#include <mutex>

#include "controls/BitmapSlider.h"
#include "controls/LevelMeter.h"
#include "controls/ValueLabel.h"

namespace orv {

namespace {

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(BitmapSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Slider()->GetPos());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Slider()->GetPos(); }
    // A value set from outside would bypass the page's handlers, which write
    // the image: the keys and the mouse are the ways to move a slider.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Slider()->GetMax(); }
    QVariant minimumValue() const override { return Slider()->GetMin(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    BitmapSlider* Slider() const { return static_cast<BitmapSlider*>(widget()); }
};

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<ValueLabel*>(widget());
        if (t == QAccessible::Value) return label->Text();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return label->Text();
        return QAccessibleWidget::text(t);
    }
};

class MeterAccessible : public QAccessibleWidget {
public:
    explicit MeterAccessible(LevelMeter* meter) : QAccessibleWidget(meter, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override {
        const auto* meter = static_cast<LevelMeter*>(widget());
        if (t == QAccessible::Value) {
            int level = 0;
            for (int i = 0; i < LevelMeter::kClipSegment; ++i) level += meter->IsLit(i) ? 1 : 0;
            return QString::number(level);
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* slider = qobject_cast<BitmapSlider*>(object)) return new SliderAccessible(slider);
    if (auto* label = qobject_cast<ValueLabel*>(object)) return new LabelAccessible(label);
    if (auto* meter = qobject_cast<LevelMeter*>(object)) return new MeterAccessible(meter);
    return nullptr;
}

}  // namespace

void ControlAccessibility::Install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(Factory); });
}

}  // namespace orv
