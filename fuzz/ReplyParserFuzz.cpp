// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary chunks to the reply parser, as a broken or hostile processor
// could send them, over either transport kind and with any frame in flight;
// and hands arbitrary records straight to the data-reply handler. No input may
// crash, hang or touch memory outside the image and the frame records: the
// image's byte views and the records' arrays are bounds-checked in this build
// (assertions on), so any stray access aborts.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "link/Command.h"
#include "link/DataReplyHandler.h"
#include "image/ImageLayout.h"
#include "link/ReplyParser.h"

namespace {

using namespace orv;

void Check(bool condition) {
    if (!condition) std::abort();
}

class FuzzNotices : public LinkNotices {
public:
    void Post(const PostedNotice& notice) override {
        if (notice.notice == Notice::LevelsReceived)
            Check(notice.replyCode == 12 || notice.replyCode == 24);
    }
    // Nothing a processor sends makes the parser show a message.
    void ShowMessage(const LinkMessage&) override { Check(false); }
    bool HasMainWindow() const override { return mainWindow; }
    bool SystemPageShown() const override { return systemPage; }
    bool mainWindow = true;
    bool systemPage = false;
};

// The frame in flight: a code the tool sends (or any byte), its index and the
// attributes the parser looks at.
void SetSendRecord(FrameRecord& tx, FuzzedDataProvider& in) {
    tx = FrameRecord::Fresh();
    const std::uint16_t length = in.ConsumeIntegral<std::uint16_t>();
    tx.bytes[2] = static_cast<std::uint8_t>(length & 0xFF);
    tx.bytes[3] = static_cast<std::uint8_t>(length >> 8);
    tx.bytes[4] = in.ConsumeIntegral<std::uint8_t>();
    tx.bytes[5] = in.ConsumeIntegral<std::uint8_t>();
    tx.clearsBusy = in.ConsumeBool();
    tx.longWait = in.ConsumeBool();
    tx.isProbe = in.ConsumeBool();
    tx.errorCount = in.ConsumeIntegral<std::uint8_t>();
}

// FF 55, length, code, body, checksum: what a processor that keeps to the frame
// format sends, so the fuzzer reaches the data replies without first having to
// guess a checksum.
std::vector<std::uint8_t> Framed(std::uint8_t code, const std::vector<std::uint8_t>& body) {
    const std::size_t length = body.size() + 2;
    std::vector<std::uint8_t> f{0xFF, 0x55, static_cast<std::uint8_t>(length & 0xFF),
                                static_cast<std::uint8_t>(length >> 8), code};
    f.insert(f.end(), body.begin(), body.end());
    unsigned sum = 0;
    for (std::size_t i = 2; i < f.size(); ++i) sum += f[i];
    f.push_back(static_cast<std::uint8_t>(sum));
    return f;
}

// Mostly the body sizes of the replies the tool knows (acknowledgement,
// handshake, levels, name, system block, mode) and their neighbours, so the
// length checks of every reply are met and just missed; sometimes any size.
std::size_t BodySize(FuzzedDataProvider& in) {
    static constexpr std::size_t kKnown[] = {1, 2, 12, 21, 66, 2713};
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<std::size_t>(0, 4300);
    const std::size_t known =
        kKnown[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKnown) - 1)];
    return known + in.ConsumeIntegralInRange<std::size_t>(0, 2) - 1;
}

void CheckRecords(Command& link) {
    for (const FrameRecord* r : {&link.serialRxRecord, &link.usbRxRecord}) {
        Check(r->rxIndex <= kFrameAreaSize + 1);
        Check(r->inFrame <= 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // One image for the whole run: setting it up per input would cost most of
    // the fuzzing time. Replies only write the image's bytes and never decide
    // anything by them, so what an input leaves behind cannot change how the
    // next one runs; the flags that do steer are reset here.
    static ParameterImage image;
    static const bool loaded = [] {
        image.LoadDefaults();
        return true;
    }();
    (void)loaded;
    image.levelArmed = true;
    image.levelToggle = false;
    FuzzNotices notices;
    notices.mainWindow = in.ConsumeBool();
    notices.systemPage = in.ConsumeBool();
    Command link(image, notices);
    link.state.linkKind = in.ConsumeBool() ? LinkKind::Serial : LinkKind::Usb;
    link.state.linkOpen = true;
    SetSendRecord(link.buildRecord, in);
    SetSendRecord(link.usbSendRecord, in);

    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 9)) {
            case 0:  // the next frame is written: a new frame in flight, receive record cleared
                SetSendRecord(in.ConsumeBool() ? link.buildRecord : link.usbSendRecord, in);
                link.serialRxRecord = FrameRecord{};
                link.usbRxRecord = FrameRecord{};
                break;
            case 1: {  // a record handed straight to the handler, whatever its length field says
                FrameRecord reply;
                const auto bytes = in.ConsumeBytes<std::uint8_t>(
                    in.ConsumeIntegralInRange<std::size_t>(0, kFrameAreaSize));
                std::copy(bytes.begin(), bytes.end(), reply.bytes.begin());
                reply.rxLength = reply.Length();
                HandleDataReply(link, reply, link.buildRecord);
                break;
            }
            case 2:
            case 3: {  // a well-formed reply (right length and checksum) cut into two chunks
                const auto code = in.ConsumeIntegral<std::uint8_t>();
                const auto fill = in.ConsumeIntegral<std::uint8_t>();
                const std::size_t bodySize = BodySize(in);
                // Short inputs still make whole replies: the body is padded.
                auto body = in.ConsumeBytes<std::uint8_t>(bodySize);
                body.resize(bodySize, fill);
                const auto frame = Framed(code, body);
                const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, frame.size());
                const LinkKind kind = link.state.linkKind.load();
                ParseReply(link, kind, std::span(frame).first(cut));
                ParseReply(link, kind, std::span(frame).subspan(cut));
                break;
            }
            default: {  // a chunk from the line, for the open kind or the other one
                // 3 is no kind at all: the parser must take that too.
                const auto kind = static_cast<LinkKind>(in.ConsumeIntegralInRange(0, 3));
                const auto chunk =
                    in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 6000));
                ParseReply(link, kind, chunk);
                break;
            }
        }
        CheckRecords(link);
    }
    return 0;
}
