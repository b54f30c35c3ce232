// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkError.h"

#include <cerrno>
#include <cstring>

#include "link/frame/CommandCode.h"

namespace orv {

namespace {

std::string Reason(int systemError) {
    return systemError == 0 ? std::string() : std::string(std::strerror(systemError));
}

LinkMessage WithReason(std::string chinese, std::string english, int systemError) {
    const std::string reason = Reason(systemError);
    if (!reason.empty()) {
        chinese += "：" + reason;
        english += ": " + reason;
    }
    return {chinese, english};
}

}  // namespace

LinkMessage MessageFor(LinkError error, std::string_view port, int systemError,
                       std::string_view detail) {
    const std::string name(port);
    switch (error) {
        case LinkError::UnableToOpen:
            return {"不能打开设备!", "Unable to Open Device!"};
        case LinkError::LinkBroke:
            return LinkBrokeMessage(port, -1, 0);
        case LinkError::UsbOpenFailed:
            return {"USB打开失败！", "USB open failed!"};
        case LinkError::UsbIdentityFailed:
            return {"获取设备VID PID失败", "Could not read the device's VID and PID"};
        case LinkError::UsbWrongIdentity:
            return {"设备VID PID不正确", "The device's VID and PID are wrong"};
        case LinkError::UsbThreadFailed:
            return {"USB接收线程无法启动！", "The USB receive thread could not start!"};
        case LinkError::UsbNotConnected:
            return {"设备未连接", "The device is not connected"};
        case LinkError::PortInUse: {
            const std::string holder(detail);
            return {"串口 " + name + " 正被" + (holder.empty() ? "" : "进程 " + holder + " ") +
                        "占用，不打开",
                    name + ": the port is in use" +
                        (holder.empty() ? "" : " by process " + holder) + ", so it is not opened"};
        }
        case LinkError::PortSetupFailed:
            return WithReason("串口 " + name + " 设置失败",
                              "The serial port " + name + " did not take its settings",
                              systemError);
        case LinkError::PortWriteFailed:
            return WithReason("串口 " + name + " 写入失败",
                              "Writing to the serial port " + name + " failed", systemError);
        case LinkError::PortListFailed:
            if (!detail.empty()) return {std::string(detail), std::string(detail)};
            return {"无法列出串口。", "Could not list the serial ports."};
        case LinkError::TraceOpenFailed:
            return WithReason("无法打开跟踪文件 " + name,
                              "The trace file " + name + " cannot be opened", systemError);
        case LinkError::TraceNotAFile:
            return {"跟踪文件 " + name + " 不是普通文件或设备，无法写入跟踪",
                    "The trace file " + name + " is not a regular file or a device"};
        case LinkError::TraceWriteFailed:
            if (systemError == EAGAIN || systemError == EWOULDBLOCK)
                return {"跟踪文件 " + name + " 写入失败：它没有及时接收，部分帧未写入",
                        "Writing the trace file " + name +
                            " failed: it did not take the frames in time, and some were left out"};
            return WithReason("跟踪文件 " + name + " 写入失败",
                              "Writing the trace file " + name + " failed", systemError);
    }
    return {};
}

namespace {

// What a frame of `code` was doing, as the middle of "... while reading stored
// mode 7": Chinese and English.
LinkMessage ActivityOf(int code, int index) {
    const std::string k = std::to_string(index);
    switch (code) {
        case CmdReadName:
            return {"读取模式 " + k + " 的名称", "reading the name of mode " + k};
        case CmdReadSystem:
            return {"读取系统设置", "reading the system settings"};
        case CmdReadMode:
            if (index == 0) return {"读取当前模式", "reading the current mode"};
            return {"读取存储模式 " + k, "reading stored mode " + k};
        case CmdWriteMode:
            return {"写入当前模式", "writing the current mode"};
        case CmdWriteSystem:
            return {"写入系统设置", "writing the system settings"};
        case CmdRecallMode:
            return {"调用模式 " + k, "recalling mode " + k};
        case CmdStoreMode:
            return {"存储模式 " + k, "storing mode " + k};
        case CmdPollA:
        case CmdPollB:
            return {"读取电平", "reading the levels"};
        case CmdHandshake:
            return {"握手", "the handshake"};
        default:
            return {"发送更改", "sending a change"};
    }
}

}  // namespace

LinkMessage LinkBrokeMessage(std::string_view port, int code, int index) {
    const std::string name(port);
    const LinkMessage what = ActivityOf(code, index);
    return {"与 " + name + " 上处理器的连接在" + what.chinese + "时中断，没有收到回答。",
            "The link to the processor on " + name + " broke while " + what.english +
                ": no answer came."};
}

LinkMessage TraceOpenMessage(std::string_view path, int openResult) {
    if (openResult < 0) return MessageFor(LinkError::TraceNotAFile, path);
    return MessageFor(LinkError::TraceOpenFailed, path, openResult);
}

}  // namespace orv
