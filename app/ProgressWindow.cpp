// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>

#include "controls/Artwork.h"
#include "controls/DialogUnits.h"

namespace orv {

namespace {

// Shows three displays with one bar and one label. Each Show call arranges these widgets and then
// calls Present, which stops both timers, raises displayCount_ and shows the window. The busy and
// lookup displays then start their timer, whose tick polls a flag and, once it is clear, schedules
// a hide through After. That hide carries the count of its moment and acts only if no display or
// hide came in between. The progress display has no timer and ends in SetProgress.
const char* const kTransferCaptionChinese = "数据传输";
const char* const kTransferCaptionEnglish = "Data transmission";
const char* const kBusyTextChinese = "数据正在传输中";
const char* const kBusyTextEnglish = "Data transmission";
const char* const kLookupChinese = "设备查找中";
const char* const kLookupTextEnglish = "Device lookup";
const char* const kLookupCaptionEnglish = "Device lookup ";

// Dialog units to pixels.
QRect Dlu(int x, int y, int w, int h) {
    return DialogUnits::ToPixels(QRect(x, y, w, h));
}
QSize DluSize(int w, int h) {
    return DialogUnits::ToPixels(QSize(w, h));
}

}  // namespace

// The customize hint with only a title hint leaves the title bar without a close button.
ProgressWindow::ProgressWindow(QWidget* owner, Sources sources)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner),
      sources_(std::move(sources)) {
    setWindowModality(Qt::WindowModal);
    setFixedSize(DluSize(187, 55));
    bar_ = new QProgressBar(this);
    bar_->setGeometry(Dlu(15, 32, 159, 14));
    bar_->setTextVisible(false);
    text_ = new QLabel(this);
    text_->setGeometry(Dlu(15, 10, 159, 14));
    text_->setAlignment(Qt::AlignCenter);

    busyTimer_.setInterval(kBusyTimerMs);
    connect(&busyTimer_, &QTimer::timeout, this, &ProgressWindow::BusyTick);
    lookupTimer_.setInterval(kLookupTimerMs);
    connect(&lookupTimer_, &QTimer::timeout, this, &ProgressWindow::LookupTick);
}

void ProgressWindow::ShowProgress(int total) {
    progressTotal_ = total;
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator, so a total of 0 or
    // less gets the range 0 to 1.
    bar_->setRange(0, total > 0 ? total : 1);
    bar_->setValue(0);
    bar_->show();
    text_->hide();
    setWindowTitle(
        QString::fromUtf8(Chinese() ? kTransferCaptionChinese : kTransferCaptionEnglish));
    Present(Display::Progress, true);
}

void ProgressWindow::SetProgress(int step) {
    bar_->setValue(step);
    // Compared with the total as given, not the bar's range: with a total of 12, step 11 stays up
    // and step 12 hides. The display check keeps a late last step from hiding a busy or lookup
    // display.
    if (step == progressTotal_ && display_ == Display::Progress) Hide();
}

void ProgressWindow::ShowBusy() {
    text_->setText(QString::fromUtf8(Chinese() ? kBusyTextChinese : kBusyTextEnglish));
    setWindowTitle(
        QString::fromUtf8(Chinese() ? kTransferCaptionChinese : kTransferCaptionEnglish));
    bar_->hide();
    text_->show();
    // Not centred, so the window stays where it last was.
    Present(Display::Busy, false);
    // Must follow Present, which stops both timers.
    busyTimer_.start();
}

void ProgressWindow::HideBusy() {
    Hide();
}

void ProgressWindow::ShowLookup() {
    text_->setText(QString::fromUtf8(Chinese() ? kLookupChinese : kLookupTextEnglish));
    setWindowTitle(QString::fromUtf8(Chinese() ? kLookupChinese : kLookupCaptionEnglish));
    bar_->hide();
    text_->show();
    Present(Display::Lookup, true);
    lookupTimer_.start();
}

void ProgressWindow::HideLookup() {
    Hide();
}

int ProgressWindow::ProgressValue() const {
    return bar_->value();
}

QString ProgressWindow::Text() const {
    // A child of a hidden window is not visible either, so the text is empty during a progress
    // display and whenever the window is hidden.
    return text_->isVisible() ? text_->text() : QString();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Refuses a close request; Hide still works because hide() sends no close event.
    event->ignore();
}

void ProgressWindow::paintEvent(QPaintEvent*) {
    // A raised panel with a rim, so the window stands out over the page even
    // where no window manager draws a frame around it.
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0.0, QColor(0x3a, 0x41, 0x4a));
    fill.setColorAt(1.0, QColor(0x2a, 0x2f, 0x36));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(0x16, 0x78, 0xa8));
    // Shrunk by one because a one-pixel pen draws the right and bottom edges just outside the
    // given rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(255, 255, 255, 28));
    painter.drawLine(1, 1, width() - 2, 1);
}

void ProgressWindow::Present(Display display, bool centre) {
    // A display replaces the one before it, and with it that display's timer.
    busyTimer_.stop();
    lookupTimer_.stop();
    ++displayCount_;
    display_ = display;
    if (centre) CentreOverOwner();
    show();
}

void ProgressWindow::Hide() {
    busyTimer_.stop();
    lookupTimer_.stop();
    // Hiding counts as a change too, so a delayed hide still waiting cannot act on a display shown
    // later.
    ++displayCount_;
    display_ = Display::None;
    hide();
}

void ProgressWindow::CentreOverOwner() {
    if (owner_ == nullptr) return;
    const QRect area = owner_->rect();
    const QPoint centre = owner_->mapToGlobal(area.center());
    // The dialog is a top-level window, so move() takes screen coordinates, hence the mapped
    // centre.
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void ProgressWindow::BusyTick() {
    // An unset source counts as a cleared flag. With a 200 ms poll and a 500 ms delay, the window
    // goes roughly 500 to 700 ms after the flag clears.
    if (sources_.bulkBusy && sources_.bulkBusy()) return;
    busyTimer_.stop();
    After(kBusyHideDelayMs, [this, count = displayCount_] {
        // If the tick saw count 4 and ShowLookup made it 5 during the wait, 4 no longer matches
        // and the lookup display stays.
        if (count == displayCount_) HideBusy();
    });
}

void ProgressWindow::LookupTick() {
    if (sources_.deviceSearch && sources_.deviceSearch()) return;
    lookupTimer_.stop();
    After(kLookupHideDelayMs, [this, count = displayCount_] {
        if (count == displayCount_) HideLookup();
    });
}

void ProgressWindow::After(int ms, std::function<void()> then) {
    if (sources_.after) {
        sources_.after(ms, std::move(then));
        return;
    }
    // Passing this as context drops the call if the window is destroyed first.
    QTimer::singleShot(ms, this, std::move(then));
}

}  // namespace orv
