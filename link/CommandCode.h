#pragma once
// The command codes of the frames the tool sends (byte 4 of a frame). Replies
// carry the code of the request they answer.

#include <cstdint>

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

}  // namespace orv
