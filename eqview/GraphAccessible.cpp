// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/GraphAccessible.h"

#include <QAccessibleWidget>
#include <mutex>

#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"

namespace orv {

namespace {

class GraphInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GraphInterface(EqGraph* graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description) return Graph()->Summary();
        return QAccessibleWidget::text(t);
    }
    // The value is the selected band's gain in dB, which a drag changes.
    QVariant currentValue() const override {
        const EqFilter* band = Graph()->SelectedBand();
        return band ? band->GetGainDb() : 0.0;
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 20.0; }
    QVariant minimumValue() const override { return -20.0; }
    QVariant minimumStepSize() const override { return 0.5; }

private:
    EqGraph* Graph() const { return static_cast<EqGraph*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* graph = qobject_cast<EqGraph*>(object)) return new GraphInterface(graph);
    return nullptr;
}

}  // namespace

void GraphAccessible::Install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(Factory); });
}

}  // namespace orv
