// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status display of what has reached the processor: "All sent" once the
// processor has acknowledged every edit, otherwise "3 changes waiting", with
// the parameters' names on hover. Edits come from every page and
// acknowledgements from the link thread, neither of which tells the window,
// so the display looks at the image a few times a second (a cheap
// comparison of the named fields) and whenever the window asks.

#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

#include "controls/Caption.h"
#include "image/ParameterImage.h"
#include "link/PendingChanges.h"

namespace orv {

class PendingStatus : public QObject {
    Q_OBJECT

public:
    PendingStatus(const ParameterImage& image, Caption& caption, QObject* parent = nullptr);

    // Shows the current state in the given language; `online`: the link is open.
    void Refresh(bool chinese, bool online);
    // The count text and the names on hover, as shown.
    QString Text() const { return caption_.Text(); }
    QString ToolTip() const { return caption_.toolTip(); }

    // "All sent", "1 change waiting", "3 changes waiting" (and in Chinese);
    // edits of an output scene not in use say so, as they go out only when
    // that scene is chosen: "2 changes waiting (scene Disco: sent when
    // chosen)", "3 changes waiting (1 in scene Decode: sent when chosen)".
    static QString CountText(const std::vector<PendingParameter>& pending, bool chinese);

private:
    const ParameterImage& image_;
    Caption& caption_;
    QTimer timer_;
    bool chinese_ = false;
    bool online_ = false;
};

}  // namespace orv
