// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/FaultPlan.h"

#include <array>
#include <utility>

namespace orv {
namespace {

constexpr std::array<std::pair<Fault, std::string_view>, 13> kNames{{
    {Fault::None, "none"},
    {Fault::NoReply, "no-reply"},
    {Fault::WrongChecksum, "bad-checksum"},
    {Fault::Refusal, "refuse"},
    {Fault::SplitReply, "split"},
    {Fault::DoubleReply, "double"},
    {Fault::NoiseFirst, "noise"},
    {Fault::DelayedReply, "delay"},
    {Fault::OverlongReply, "overlong"},
    {Fault::ClosedLine, "close"},
    {Fault::AckRead, "ack-read"},
    {Fault::WrongCode, "wrong-code"},
    {Fault::ShortRead, "short-read"},
}};

}  // namespace

bool HitsReadsOnly(Fault fault) {
    return fault == Fault::AckRead || fault == Fault::WrongCode || fault == Fault::ShortRead;
}

std::optional<Fault> FaultFromName(std::string_view name) {
    for (const auto& [fault, text] : kNames)
        if (text == name) return fault;
    return std::nullopt;
}

std::string_view FaultName(Fault fault) {
    for (const auto& [f, text] : kNames)
        if (f == fault) return text;
    return "none";
}

}  // namespace orv
