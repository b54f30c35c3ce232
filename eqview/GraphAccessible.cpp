// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/GraphAccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <mutex>

#include "controls/ControlAccessibility.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"

namespace orv {

namespace {

// Presents the EQ graph to assistive tools as a chart with a numeric value. Qt obtains the object
// through Factory, which Install registers, and each query is passed straight to the graph, so no
// state is kept here. Changes take two routes: a number goes to SetShownValue, while the step
// actions are turned into key events that the graph handles like real typing.
class GraphInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GraphInterface(EqGraph* graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The explicit cast matters: with two base classes, the value interface lies at a
        // different address from the object's first base, and a void pointer cannot correct that
        // later.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description) return Graph()->Summary();
        if (t == QAccessible::Help) return Graph()->KeyHelp();
        return QAccessibleWidget::text(t);
    }
    // The value is that of the filter the keys move: a band's gain in dB
    // within its range, a crossover's frequency in Hz; 0 of 0..0 while
    // nothing is shown.
    QVariant currentValue() const override { return Graph()->ShownValue().value; }
    // Ignores input that is not a number, a disabled graph and a graph showing no filter. The
    // change is announced as assisted before the value is set.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !Graph()->isEnabled() || !Graph()->Shown()) return;
        ControlAccessibility::BeginAssistedChange(Graph());
        Graph()->SetShownValue(v);
    }
    QVariant maximumValue() const override { return Graph()->ShownValue().max; }
    QVariant minimumValue() const override { return Graph()->ShownValue().min; }
    QVariant minimumStepSize() const override { return Graph()->ShownValue().step; }

    // Increase and decrease are the keys that move the value: Up / Down for
    // a band's gain, Right / Left for a crossover's frequency.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Offered under the same conditions doAction checks, so a listed step action can be
        // carried out.
        if (Graph()->isEnabled() && Graph()->Shown())
            names << increaseAction() << decreaseAction();
        return names;
    }
    // Names other than the two step actions, and steps that are not possible now, go to the base
    // class.
    void doAction(const QString& name) override {
        const EqFilter* shown = Graph()->Shown();
        const bool up = name == increaseAction();
        if ((!up && name != decreaseAction()) || !shown || !Graph()->isEnabled()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        const int key = shown->IsCrossover() ? (up ? Qt::Key_Right : Qt::Key_Left)
                                             : (up ? Qt::Key_Up : Qt::Key_Down);
        // sendEvent delivers at once, so events on the stack suffice. The release follows so that
        // the graph sees a complete keystroke.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Graph(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Graph(), &release);
    }

private:
    EqGraph* Graph() const { return static_cast<EqGraph*>(widget()); }
};

// Returns null for objects of other types, which leaves them to Qt's other factories.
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
