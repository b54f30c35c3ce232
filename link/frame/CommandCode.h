// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command codes of the frames the tool sends (byte 4 of a frame). Replies
// carry the code of the request they answer.

#include <cstdint>
#include <string_view>

namespace orv {

enum CommandCode : std::uint8_t {
    CmdMasterVolume = 1,
    CmdLevel = 2,
    CmdEqBand = 3,
    CmdCrossover = 4,
    CmdTime = 5,
    CmdFeedback = 6,
    CmdLimiter = 7,
    CmdOutputMute = 8,
    CmdPitch = 9,
    CmdNoiseGate = 10,
    CmdLevelButton = 11,
    CmdPollA = 12,
    CmdInputSelect = 13,
    CmdDynEq = 17,
    CmdExciter = 18,
    CmdGain = 19,
    CmdEqBypass = 20,
    CmdPollB = 24,
    CmdHandshake = 127,
    CmdReadName = 128,
    CmdReadSystem = 129,
    CmdReadMode = 130,
    CmdWriteSystem = 131,
    CmdWriteMode = 132,
    CmdRecallMode = 133,
    CmdStoreMode = 134,
    CmdLink = 135,
    CmdMaxVolume = 137,
    CmdPhantomPower = 138,
    CmdRemote = 139,
    CmdSystemPassword = 140,
    CmdPanelPassword = 141,
    CmdOutputScene = 142,
};

// The name of a code as the protocol calls it ("CmdEqBand"); empty for a code
// the tool never sends (a processor's garbled answer). The switch names every
// enumerator, so a code added above without a name does not compile quietly.
constexpr std::string_view CommandName(std::uint8_t code) {
    switch (static_cast<CommandCode>(code)) {
        case CmdMasterVolume:
            return "CmdMasterVolume";
        case CmdLevel:
            return "CmdLevel";
        case CmdEqBand:
            return "CmdEqBand";
        case CmdCrossover:
            return "CmdCrossover";
        case CmdTime:
            return "CmdTime";
        case CmdFeedback:
            return "CmdFeedback";
        case CmdLimiter:
            return "CmdLimiter";
        case CmdOutputMute:
            return "CmdOutputMute";
        case CmdPitch:
            return "CmdPitch";
        case CmdNoiseGate:
            return "CmdNoiseGate";
        case CmdLevelButton:
            return "CmdLevelButton";
        case CmdPollA:
            return "CmdPollA";
        case CmdInputSelect:
            return "CmdInputSelect";
        case CmdDynEq:
            return "CmdDynEq";
        case CmdExciter:
            return "CmdExciter";
        case CmdGain:
            return "CmdGain";
        case CmdEqBypass:
            return "CmdEqBypass";
        case CmdPollB:
            return "CmdPollB";
        case CmdHandshake:
            return "CmdHandshake";
        case CmdReadName:
            return "CmdReadName";
        case CmdReadSystem:
            return "CmdReadSystem";
        case CmdReadMode:
            return "CmdReadMode";
        case CmdWriteSystem:
            return "CmdWriteSystem";
        case CmdWriteMode:
            return "CmdWriteMode";
        case CmdRecallMode:
            return "CmdRecallMode";
        case CmdStoreMode:
            return "CmdStoreMode";
        case CmdLink:
            return "CmdLink";
        case CmdMaxVolume:
            return "CmdMaxVolume";
        case CmdPhantomPower:
            return "CmdPhantomPower";
        case CmdRemote:
            return "CmdRemote";
        case CmdSystemPassword:
            return "CmdSystemPassword";
        case CmdPanelPassword:
            return "CmdPanelPassword";
        case CmdOutputScene:
            return "CmdOutputScene";
    }
    return {};
}

}  // namespace orv
