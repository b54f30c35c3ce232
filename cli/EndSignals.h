// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP in orv-cli. While a command holds the processor's
// port (a ProcessorSession is alive: EndSignals::Held), such a signal does not
// end the program at once: it is noted, the session's next wait sees it,
// closes the link (the worker stops, the port closes, its lock file goes) and
// the command ends as one whose link broke; orv-cli then exits with 128 + the
// signal's number. At any other time, and for a second signal while the first
// one's ending takes its course, the signal ends the program as it always
// would.

namespace orv::cli {

class EndSignals {
public:
    // Sets the handlers; called once at the start of main, before any thread.
    static void Install();
    // The signal that asked orv-cli to end, 0 for none.
    static int Received();
    // "SIGINT", "SIGTERM", "SIGHUP".
    static const char* Name(int signal);

    // While one exists, the signals are noted instead of ending the program.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };
};

}  // namespace orv::cli
