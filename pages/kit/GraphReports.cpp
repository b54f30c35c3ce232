// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/GraphReports.h"

#include <algorithm>

#include "eqview/EqGraph.h"

namespace orv {

// Routes graph reports to the page's handler. While the graph drags, Reported queues them and asks
// the clock for a frame, whose OnFrame runs CatchUp; otherwise CatchUp empties the queue before
// the new report is shown directly.
GraphReports::GraphReports(EqGraph& graph, FrameClock& clock, Show show, QObject* parent)
    : QObject(parent), graph_(graph), clock_(clock), show_(std::move(show)) {
    connect(&graph_, &EqGraph::eqGraphPoint, this,
            [this](CurveKind kind, int element) { Reported(kind, element); });
    connect(&graph_, &EqGraph::dragEnded, this, [this] { CatchUp(); });
}

GraphReports::~GraphReports() {
    // The clock outlives this object and may still hold the request made in Reported, so it is
    // withdrawn here.
    clock_.Forget(*this);
}

void GraphReports::Reported(CurveKind kind, int element) {
    const Report report{kind, element};
    if (graph_.Dragging()) {
        if (std::find(noted_.begin(), noted_.end(), report) == noted_.end())
            noted_.push_back(report);
        clock_.Ask(*this);
        return;
    }
    CatchUp();
    show_(kind, element);
}

void GraphReports::CatchUp() {
    clock_.Forget(*this);
    // Taken first: showing a report may lead to another (a refresh that
    // catches up again).
    std::vector<Report> due;
    due.swap(noted_);
    for (const Report& r : due) show_(r.kind, r.element);
}

}  // namespace orv
