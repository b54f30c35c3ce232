// SPDX-License-Identifier: GPL-3.0-or-later
// The graph by keyboard: the keys that pick an element and move it, and what
// a screen reader hears of the graph (its summary, its value).
#include <QKeyEvent>
#include <QString>
#include <algorithm>
#include <cmath>

#include "controls/ControlAccessibility.h"
#include "dsp/CrossoverSlope.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"
#include "eqview/EqGraph.h"

namespace orv {

// --- Keyboard -------------------------------------------------------------

int EqGraph::PickedByKey(const QKeyEvent& event) const {
    // With no model or no elements the result is -1, which keyPressEvent reads as no pick. The
    // early return also keeps size above zero for the remainders taken below.
    if (!model_ || model_->GetSize() == 0) return -1;
    const int key = event.key();
    const int size = model_->GetSize();
    const int shown = ShownIndex();
    // Key 1 gives index 0 and key 9 gives index 8, while 0 stands for the tenth band, index 9. A
    // digit past the band count picks nothing: with 5 bands, key 7 gives index 6 and so -1.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int band = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
        return band < model_->BandCount() ? band : -1;
    }
    switch (key) {
        case Qt::Key_H:
            return model_->HighPassIndex();
        case Qt::Key_L:
            return model_->LowPassIndex();
        // The brackets wrap round. With 12 elements, ] at index 11 gives 12 % 12 = 0, and [ at
        // index 0 gives (0 + 12 - 1) % 12 = 11; adding size keeps the operand from going negative.
        // With nothing shown, ] starts at the first element and [ at the last.
        case Qt::Key_BracketRight:
            return shown < 0 ? 0 : (shown + 1) % size;
        case Qt::Key_BracketLeft:
            return shown < 0 ? size - 1 : (shown + size - 1) % size;
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return size - 1;
        default:
            return -1;
    }
}

// Tries the key as a pick first, then as a move. A key that is neither goes on to QWidget, while a
// move key that cannot be applied now is ignored, so that Qt offers it to the parent widget. Moves
// are only turned into steps here; EditShown does the clamping.
void EqGraph::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Alt combinations are the window's.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A pick drops the current selection, so picks wait until a drag of that selection, or of its
    // Q, has ended. Moves are held back below for the same span.
    const bool dragging = selected_ && (selected_->IsDragging() || selected_->IsQDragging());
    if (plain && !dragging && !OutputKindWithoutSet()) {
        if (const int element = PickedByKey(*event); element >= 0) {
            Pick(element);
            event->accept();
            return;
        }
    }
    EqFilter* filter = ShownFilter();
    const bool coarse = event->modifiers() & Qt::ShiftModifier;
    int freqStep = 0, gainStep = 0, qStep = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            freqStep = coarse ? -12 : -1;
            break;
        case Qt::Key_Right:
            freqStep = coarse ? 12 : 1;
            break;
        case Qt::Key_Up:
            gainStep = coarse ? 5 : 1;
            break;
        case Qt::Key_Down:
            gainStep = coarse ? -5 : -1;
            break;
        case Qt::Key_PageUp:
            qStep = 1;
            break;
        case Qt::Key_PageDown:
            qStep = -1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (!filter || !model_ || !plain || dragging) {
        event->ignore();
        return;
    }
    // A crossover takes only the frequency; EditShown does not read the two zeros. Up or Page Up
    // on a crossover therefore changes nothing, but the key is still accepted and the summary
    // still announced.
    if (filter->IsCrossover())
        EditShown(*filter, filter->GetFreqIndex() + freqStep, 0, 0);
    else
        EditShown(*filter, filter->GetFreqIndex() + freqStep, filter->GetGainRaw() + gainStep,
                  filter->GetQIndex() + qStep);
    event->accept();
}

// Takes positions that may lie outside their tables, clamps them and calls a setter only for a
// value that differs. Both keyPressEvent and SetShownValue come through here, and both check
// model_ first, which the loop below needs.
void EqGraph::EditShown(EqFilter& filter, int freqIndex, int gainRaw, int qIndex) {
    // Must be taken before Redraw, which can update announced_; AnnounceSummary compares the two
    // to learn whether the change has already been spoken.
    const QString before = announced_;
    if (filter.IsCrossover()) {
        freqIndex = std::clamp(freqIndex, filter.MinFreqIndex(), filter.MaxFreqIndex());
        // At the end of the range the clamped index equals the current one, so neither the setter
        // nor the notification runs. FilterDragged receives the frequency index for a crossover,
        // but the raw gain for a band.
        if (freqIndex != filter.GetFreqIndex()) {
            filter.SetCrossoverFreqIndex(freqIndex);
            if (DragNotify* notify = filter.NotifyControl())
                notify->FilterDragged(filter.GetFreqIndex());
        }
    } else {
        freqIndex = std::clamp(freqIndex, 0, static_cast<int>(kFreqTable.size()) - 1);
        if (freqIndex != filter.GetFreqIndex()) filter.SetFreqIndex(freqIndex);
        // The same range a drag keeps: -24 (dynamic EQ -12) .. +12 dB.
        gainRaw = std::clamp(gainRaw, filter.GainLimit12() ? 60 : 0, 180);
        // Raw gain counts 0.2 dB steps up from -24 dB: 0 is -24 dB, 60 is -12 dB, 120 is 0 dB and
        // 180 is +12 dB.
        if (gainRaw != filter.GetGainRaw()) {
            filter.SetGainRaw(gainRaw);
            if (DragNotify* notify = filter.NotifyControl())
                notify->FilterDragged(filter.GetGainRaw());
        }
        qIndex = std::clamp(qIndex, 0, static_cast<int>(kQTable.size()) - 1);
        if (qIndex != filter.GetQIndex()) filter.SetQIndex(qIndex);
    }
    for (int i = 0; i < model_->GetSize(); ++i)
        if (model_->GetAt(i) == &filter) selectedIndex_ = i;
    Redraw(highlight_, false);
    AnnounceSummary(before);
    PostPoint();
}

// An index for which the model has no element leaves the present selection alone. Otherwise the
// old selection is dropped before the new pointer and its index are stored together, since
// SelectedBand relies on both.
void EqGraph::Pick(int index) {
    if (!model_ || !model_->GetAt(index)) return;
    const QString before = announced_;
    DropSelection();
    selected_ = model_->GetAt(index);
    selectedIndex_ = index;
    Redraw(-1, false);
    AnnounceSummary(before);
    PostPoint();
}

void EqGraph::AnnounceSummary(const QString& before) {
    // Redraw says a summary that changed; a pick of the element shown, or a
    // key at the end of a range, is said too.
    if (announced_ != before) return;
    announced_ = Summary();
    ControlAccessibility::ValueChanged(this);
}

// Compares addresses, not settings, so two elements with equal values are still told apart.
int EqGraph::ShownIndex() const {
    const EqFilter* shown = ShownFilter();
    if (!shown) return -1;
    for (int i = 0; i < model_->GetSize(); ++i)
        if (model_->GetAt(i) == shown) return i;
    return -1;
}

// Gives the current value, minimum, maximum and step: in Hz for a crossover, in dB of gain for a
// band.
EqGraph::ShownRange EqGraph::ShownValue() const {
    const EqFilter* filter = ShownFilter();
    if (!filter) return {};
    if (filter->IsCrossover()) {
        const int i = filter->GetFreqIndex();
        // Frequency steps are uneven, so the step is the distance to the next table entry. At the
        // maximum index, next stays at that index and the step becomes the distance from the entry
        // below it, not zero.
        const int next = std::min(i + 1, filter->MaxFreqIndex());
        return {IndexToFreq(i), IndexToFreq(filter->MinFreqIndex()),
                IndexToFreq(filter->MaxFreqIndex()),
                IndexToFreq(next) - IndexToFreq(std::max(next - 1, 0))};
    }
    return {filter->GetGainDb(), filter->GainLimit12() ? -12.0 : -24.0, 12.0, 0.2};
}

// The counterpart of ShownValue: takes Hz for a crossover and dB for a band, and turns them into
// an index or raw gain for EditShown.
void EqGraph::SetShownValue(double value) {
    EqFilter* filter = ShownFilter();
    if (!filter || !model_) return;
    if (filter->IsCrossover()) {
        // The step whose frequency is nearest on the logarithmic axis.
        int best = filter->MinFreqIndex();
        for (int i = filter->MinFreqIndex(); i <= filter->MaxFreqIndex(); ++i)
            if (std::abs(std::log(IndexToFreq(i) / value)) <
                std::abs(std::log(IndexToFreq(best) / value)))
                best = i;
        // The logarithm of a ratio has a meaning only for positive frequencies, so zero or less
        // changes nothing.
        if (value > 0) EditShown(*filter, best, 0, 0);
        return;
    }
    // Rounds to the nearest 0.2 dB step: +3 dB gives 27 / 0.2 = 135. A value outside the range is
    // clamped in EditShown.
    const int raw = static_cast<int>(std::lround((value + 24.0) / 0.2));
    EditShown(*filter, filter->GetFreqIndex(), raw, filter->GetQIndex());
}

QString EqGraph::KeyHelp() const {
    if (uiChinese_ && uiChinese_())
        return QString::fromUtf8(
            "选择：1…9、0 第1…10段，H / L 高通 / 低通，] / [ 下一个 / 上一个，Home / End 第一个 / "
            "最后一个\n"
            "调节：← / → 频率，↑ / ↓ 增益，PgUp / PgDn Q 值（按住 Shift 步长加大）");
    return QStringLiteral(
        "Pick: 1…9, 0 bands 1…10, H / L high-pass / low-pass, ] / [ next / previous, "
        "Home / End first / last\n"
        "Move: Left / Right frequency, Up / Down gain, Page Up / Page Down Q (Shift: larger "
        "steps)");
}

// Silent while the text is the same as the last one announced, so repeated calls do not make a
// screen reader repeat itself.
void EqGraph::AnnounceSummary() {
    if (const QString summary = Summary(); summary != announced_) {
        announced_ = summary;
        ControlAccessibility::ValueChanged(this);
    }
}

// The high-pass and low-pass do not count as bands: an index at or past BandCount gives null, as
// does having no selection.
const EqFilter* EqGraph::SelectedBand() const {
    if (!model_ || !selected_ || selectedIndex_ < 0 || selectedIndex_ >= model_->BandCount())
        return nullptr;
    return selected_;
}

// Built afresh on each call, in the language chosen at that moment. Without a model it is empty,
// and with no element shown it is only the band count. A band reads like "10 bands; selected band
// 3: 1000 Hz, +1.5 dB, Q 1.41".
QString EqGraph::Summary() const {
    if (!model_) return QString();
    const bool chinese = uiChinese_ && uiChinese_();
    const int bands = model_->BandCount();
    QString text =
        chinese ? QString::fromUtf8("%1 段").arg(bands) : QStringLiteral("%1 bands").arg(bands);
    const EqFilter* shown = ShownFilter();
    const int index = ShownIndex();
    if (!shown || index < 0) return text;
    const QString hz = QString::number(shown->GetFreqHz(), 'g', 6) + QStringLiteral(" Hz");
    if (shown->IsCrossover()) {
        const int slope = shown->GetSlope();
        // The slope is used as a table index only after IsCrossoverSlope accepts it; otherwise the
        // slope text stays empty.
        const QString slopeText =
            IsCrossoverSlope(slope)
                ? QString::fromLatin1(
                      kCrossoverSlopeText[static_cast<std::size_t>(slope)].data(),
                      static_cast<qsizetype>(
                          kCrossoverSlopeText[static_cast<std::size_t>(slope)].size()))
                : QString();
        const bool high = index == model_->HighPassIndex();
        const QString which = chinese ? QString::fromUtf8(high ? "高通 H" : "低通 L")
                                      : QString::fromUtf8(high ? "high-pass H" : "low-pass L");
        return text + (chinese ? QString::fromUtf8("；选中%1：%2，%3")
                               : QStringLiteral("; selected %1: %2, %3"))
                          .arg(which, hz, slopeText);
    }
    // Chinese text separates with the full-width comma.
    const QString values =
        (chinese ? QString::fromUtf8("%1，%2 dB，Q %3") : QStringLiteral("%1, %2 dB, Q %3"))
            .arg(hz)
            .arg((shown->GetGainDb() >= 0 ? QStringLiteral("+") : QString()) +
                 QString::number(shown->GetGainDb(), 'f', 1))
            .arg(QString::number(shown->GetQValue(), 'f', 2));
    return text + (chinese ? QString::fromUtf8("；选中第%1段：%2")
                           : QStringLiteral("; selected band %1: %2"))
                      .arg(index + 1)
                      .arg(values);
}

}  // namespace orv
