// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of orv:
//   --port PORT        a serial port the system does not list (repeatable),
//                      tried before the listed ones, in the given order
//   --sim              start the built-in virtual processor (orv-sim) on a
//                      pseudo-terminal and connect to it first (--simulator
//                      is the same)
//   --trace FILE       append one line per frame sent and received to FILE
//                      (link/trace/FrameTrace), for support
//   --screenshot PATH  (hidden) once the read-back is shown, write a picture
//                      of the window to PATH and quit
//   --screenshot-after MS  (hidden) take the picture MS milliseconds after
//                      the start instead, then quit
//   --measure-startup  (hidden) print the time of the first painted window and
//                      the resident memory after the read-back, then quit
//   --tab N            (hidden) show tab N (0..9) instead of the system page,
//                      to look at a page with --screenshot
//   --set NAME=VALUE   (hidden, repeatable) edit a parameter as its control
//                      does, before connecting: the edit waits to be sent
//   --reconnect        (hidden) make the --set edits only after the first
//                      read-back, off-line, then connect again: the reconnect
//                      question comes up, to look at it with --screenshot-after
//   --show-differences (hidden) the reconnect question opens with its list
//   --output-graph VIEWS (hidden) what the output graphs show beside the
//                      curve, to look at it with --screenshot: words separated
//                      by commas, magnitude / phase / group-delay, chain or
//                      chain=INPUT (music-a ...), sum=out-0+out-3
//   --measurement FILE (hidden, repeatable) load a measurement for the curve
//                      of the page shown and open its measurement window, to
//                      look at it with --screenshot-after
//   --fit              (hidden) with --measurement, open the fit dialog too

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "image/OutputChain.h"
#include "image/ParameterNames.h"

namespace orv {

struct StartOptions {
    std::vector<std::string> ports;
    bool simulator = false;
    std::string trace;  // empty: no trace
    QString screenshot;
    int screenshotAfterMs = 0;
    bool measureStartup = false;
    int tab = -1;  // -1: the system page, as always
    struct Edit {
        const ParameterRow* entry = nullptr;
        int raw = 0;
    };
    std::vector<Edit> edits;
    bool reconnect = false;
    bool showDifferences = false;
    struct OutputGraph {
        bool set = false;
        int view = 0;  // magnitude, phase, group delay
        bool chain = false;
        ChainInput from = ChainInput::None;
        std::uint8_t sumOutputs = 0;
    };
    OutputGraph outputGraph;
    QStringList measurements;
    bool openFit = false;

    // Parses `arguments` (the program name first). On --help, --help-all or
    // --version the text is in `output` and `exit` is set; on an error the
    // message is in `error`.
    struct Result {
        bool ok = true;
        bool exit = false;
        QString output;
        QString error;
    };
    static Result Parse(const QStringList& arguments, StartOptions& options);
    static bool ParseOutputGraph(const QString& views, OutputGraph& out);
};

}  // namespace orv
