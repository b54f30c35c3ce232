// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the connect flow asks of its owner (the main window, or the CLI) beyond
// the link's notices: the language of its message, the device-lookup display,
// and what the owner shows when the link returns to the closed state. It is
// also the owner of the flow's bulk requests (the read-back after the
// handshake, of the blocks it names), so it extends SendCommandOwner. All
// calls come from the thread that drives the flow.

#include "link/ReadBackBlocks.h"
#include "link/SendCommandOwner.h"

namespace orv {

class ConnectFlowOwner : public SendCommandOwner {
public:
    // True: the flow's message box is shown in Chinese.
    virtual bool UiChinese() const { return false; }
    // The first candidate of a connect opened: the lookup display goes up.
    virtual void ShowLookup() {}
    // The link is closed again (disconnect, a broken link, or no candidate
    // left): the busy display goes away and the status shows off-line. Called
    // before the flow's message box, when there is one.
    virtual void LinkClosed() {}
    // True: when the tool holds changes the processor has not acknowledged,
    // the read-back is held (HeldReadBack) and Notice::ReadBackHeld asks the
    // owner whose values count. False (orv-cli): the processor's values
    // replace the tool's, as always.
    virtual bool AsksAboutUnsentChanges() const { return false; }
    // The blocks the read-back after the handshake reads: all of them for the
    // window; orv-cli reads those its command uses.
    virtual ReadBackBlocks BlocksToReadBack() const { return ReadBackBlocks::Everything(); }
};

}  // namespace orv
