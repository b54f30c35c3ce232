// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's reports (eqGraphPoint) as a page shows them. A drag reports
// every move, and each move has already edited its band (the image, and so
// what the link sends, never lags); what the page shows of it (the band's
// strip, a crossover's controls, the scrolling to a band) needs doing only
// once per frame. While the graph drags, the reports are noted (each element
// once, in the order reported) and shown at the next frame of the window's
// clock, from the image as it is then, so the last values always win. A
// report that comes while nothing is dragged (a key, a release, an import)
// is shown at once, after whatever was still noted; so is everything noted
// when the drag ends (release, focus lost, graph hidden) and when the page
// calls CatchUp (its Refresh does, before it reloads everything).

#include <QObject>
#include <functional>
#include <vector>

#include "controls/FrameClock.h"
#include "dsp/CurveKind.h"

namespace orv {

class EqGraph;

class GraphReports : public QObject, private FrameClock::Client {
public:
    using Show = std::function<void(CurveKind kind, int element)>;

    // Takes the graph's reports; `show` is the page's handler of one. The
    // graph and the clock must outlive this object.
    GraphReports(EqGraph& graph, FrameClock& clock, Show show, QObject* parent = nullptr);
    ~GraphReports() override;

    // Shows what is noted, now.
    void CatchUp();
    // Reports noted and not shown yet.
    bool Waiting() const { return !noted_.empty(); }

private:
    struct Report {
        CurveKind kind;
        int element;
        bool operator==(const Report&) const = default;
    };
    void Reported(CurveKind kind, int element);
    void OnFrame() override { CatchUp(); }

    EqGraph& graph_;
    FrameClock& clock_;
    Show show_;
    std::vector<Report> noted_;
};

}  // namespace orv
