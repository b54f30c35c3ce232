// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture of the pages' link tests: the main window in full mode,
// connecting at start to the virtual processor on a pseudo-terminal, whose
// image the test tunes before the processor starts; the frames the processor
// received, by code and index; and, for the tests that fit a page into the
// window, the pictures written when ORV_PAGE_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AppStyle.h"
#include "dsp/ByteArea.h"
#include "dsp/Geometry.h"
#include "link/frame/CommandCode.h"
#include "support/ProcessorLine.h"
#include "tests/app/MainWindowHarness.h"

namespace orv::test {

// Writes a u16 into a processor's image, low byte first.
inline void SetWord(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

class PageLinkTest : public ::testing::Test {
protected:
    static constexpr std::size_t kPayload = 6;  // FF 55, length, code, index

    explicit PageLinkTest(const std::function<void(VirtualProcessor&)>& tune)
        : line(FaultPlan{}, tune), w(Setup(line)) {
        w->show();
        w->SelectMode(1);
    }
    // The pictures' look goes with the test that asked for it.
    ~PageLinkTest() override { QApplication::setPalette(palette_); }

    // On-line: the read-back shown and the idle link polling. When not, what
    // the processor received and what the window told the user.
    ::testing::AssertionResult Online() {
        if (Pump([&] { return w->NoticesHandled(Notice::RefreshAll) > 0; }) &&
            Pump([&] { return CountCode(line.Frames(), CmdPollA) > 0; }))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "not on-line; frames (code/index):";
        for (const ReceivedFrame& f : line.Frames())
            failure << ' ' << int{f.code} << '/' << int{f.index};
        for (const QString& box : w.boxes) failure << "; message: " << box.toStdString();
        return failure;
    }

    // The frames of `code` and `index` the processor received, in order.
    std::vector<ReceivedFrame> FramesOf(std::uint8_t code, int index) {
        std::vector<ReceivedFrame> found;
        for (const ReceivedFrame& f : line.Frames())
            if (f.code == code && f.index == index) found.push_back(f);
        return found;
    }
    // The first payload byte, or u16, of a frame; -1 when it has none.
    static int Byte(const ReceivedFrame& f) {
        return f.bytes.size() <= kPayload ? -1 : f.bytes[kPayload];
    }
    static int Word(const ReceivedFrame& f) {
        return f.bytes.size() < kPayload + 2 ? -1 : f.bytes[kPayload] | f.bytes[kPayload + 1] << 8;
    }
    // What the last frame of `code` and `index` carries first; -1 for none.
    int LastByte(std::uint8_t code, int index) {
        const auto frames = FramesOf(code, index);
        return frames.empty() ? -1 : Byte(frames.back());
    }
    int LastWord(std::uint8_t code, int index) {
        const auto frames = FramesOf(code, index);
        return frames.empty() ? -1 : Word(frames.back());
    }
    // The last frame of `code` and `index` carries the record's first `size`
    // bytes as the image holds them now.
    bool LastCarries(std::uint8_t code, int index, const ByteArea& record, std::size_t size) {
        const auto frames = FramesOf(code, index);
        if (frames.empty() || frames.back().bytes.size() < kPayload + size) return false;
        for (std::size_t i = 0; i < size; ++i) {
            if (frames.back().bytes[kPayload + i] != record.Get(i)) return false;
        }
        return true;
    }

    // Where the graph draws a handle: the centre of its rectangle.
    static QPointF Centre(const Rect& r) {
        return QPointF((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    }

    // The folder ORV_PAGE_SHOTS names, made, with the program's look applied
    // for the pictures; empty when no pictures are asked for.
    static QString ShotsFolder() {
        const QString shots = qEnvironmentVariable("ORV_PAGE_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            AppStyle::Apply(*qApp);
        }
        return shots;
    }
    // Every control of `page` that shows lies inside the page.
    static void ExpectControlsInside(const QWidget& page, const std::string& what) {
        const QRect area(QPoint(0, 0), page.size());
        for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(&page)) continue;
            EXPECT_TRUE(area.contains(child->geometry()))
                << what << " " << child->objectName().toStdString();
        }
    }
    // The window as `shots`/window-`name`.png, when pictures are asked for.
    void Shoot(const QString& shots, const QString& name) {
        if (shots.isEmpty()) return;
        EXPECT_TRUE(w->grab().save(QStringLiteral("%1/window-%2.png").arg(shots, name)));
    }

    ProcessorLine line;
    MainWindowHarness w;

private:
    static MainWindowHarness::Setup Setup(ProcessorLine& line) {
        MainWindowHarness::Setup setup;
        setup.ports = {line.Path()};
        setup.connectAtStart = true;
        return setup;
    }

    const QPalette palette_ = QApplication::palette();
};

}  // namespace orv::test
