// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The EQ graph's context menu: "Measurement…" opens the measurements of the
// curve shown (MeasurementWindow), and for parametric-EQ text "Import EQ…" reads an
// Equalizer APO, AutoEq or REW file into the channel the graph shows, "Export
// EQ…" writes that channel as one of the three formats. An import first shows
// what became of every line and the largest difference between the curve the
// file asked for and the one the processor will play, and writes the bands
// only when the user agrees; a file that does not fit changes nothing. The
// bands are written through the channel's filters, so they reach the
// processor through change detection like any edit.
//
// The menu attaches itself to a graph (EqGraph's context-menu handler) and
// lives as the graph's child. Dialogs go through replaceable functions so that
// tests can answer them.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "dsp/CurveKind.h"
#include "eqio/EqSnapper.h"
#include "eqio/EqTextFormat.h"

class QMenu;
class QWidget;

namespace orv {

class EqGraph;
class MeasurementWindow;

class EqInterchangeMenu : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxTextSize = 1 << 20;  // EQ texts are a few kilobytes

    // Shows the menu on graph's context-menu requests; uiChinese picks the
    // language each time a text is shown.
    EqInterchangeMenu(EqGraph& graph, std::function<bool()> uiChinese);

    // The menu for the graph's current curve (both items greyed out when it
    // shows none). The caller owns it.
    QMenu* BuildMenu(QWidget* parent) const;

    // Imports text into the shown channel: snaps it, asks Confirm with a
    // summary and the report, applies the plan, redraws the graph and reports
    // bandsImported and the graph's eqGraphPoint. A text that does not fit is
    // shown with Inform and changes nothing. True when the bands were written.
    bool Import(const std::string& text);
    // The shown channel as text; empty when the graph shows no curve.
    std::optional<std::string> Export(EqTextFormat format) const;
    // The snapping of text to the shown channel, without writing anything.
    std::optional<EqSnapResult> Prepare(const std::string& text) const;

    // How an import lands the text's filters, one choice for every graph of
    // the session: matching the response the text describes at its sample
    // rate (48 kHz, the rate room-measurement programs design at, unless the
    // menu's "EQ text sample rate" says otherwise), or the nearest steps.
    static EqSnapOptions& ImportOptions();
    EqSnapOptions& snapOptions = ImportOptions();

    // Dialog hooks: a question with Yes / No (summary, details), and a message.
    std::function<bool(const QString& summary, const QString& details)> confirm;
    std::function<void(const QString& summary, const QString& details)> inform;

    // "Measurement…": the measurement window of the curve shown (opened, or
    // raised when it is open); null when the graph shows no curve.
    MeasurementWindow* OpenMeasurements();
    MeasurementWindow* Measurements() const;

    // The texts of the menu, in the language of the moment.
    QString ImportText() const;
    QString ExportText() const;
    QString MeasurementText() const;
    QString RateText() const;

signals:
    void bandsImported(orv::CurveKind kind);

private:
    void Popup(const QPoint& globalPos);
    void ImportFromFile();
    void ExportToFile();
    QString Tr(const char* chinese, const char* english) const;
    QString ChannelTitle() const;

    EqGraph& graph_;
    std::function<bool()> uiChinese_;
    QPointer<MeasurementWindow> measurements_;
};

}  // namespace orv
