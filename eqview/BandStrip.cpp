// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/BandStrip.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMetaObject>
#include <QStringList>
#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/Caption.h"
#include "controls/DialogUnits.h"
#include "controls/NumEdit.h"
#include "controls/TextItems.h"
#include "dsp/CurveModel.h"
#include "dsp/DisplayKinds.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "image/CurveModels.h"

namespace orv {
namespace {

constexpr int kChannelBitmap = 138;  // 38 x 123, +12 dB at the top
constexpr int kThumbBitmap = 137;    // 15 x 17
constexpr int kMaxFreqIndex = 361;
constexpr int kMaxQIndex = 100;

// A control's place in dialog units: x, y, width, height.
QRect Place(int x, int y, int w, int h) {
    return DialogUnits::ToPixels(QRect(x, y, w, h));
}

}  // namespace

BandStrip::BandStrip(CurveModels& models, QWidget* parent) : QWidget(parent), models_(models) {
    setFont(DialogUnits::Font());
    setFocusPolicy(Qt::ClickFocus);
    resize(DialogUnits::ToPixels(QSize(kWidthUnits, kHeightUnits)));

    number_ = new Caption(this, QStringLiteral("Static"), kNumberId);
    number_->SetAlignment(Qt::AlignHCenter);
    number_->SetHeight(DialogUnits::Font().pixelSize());
    number_->setGeometry(Place(0, 1, 25, 10));

    type_ = new QComboBox(this);
    // The name gives it the edits' look in the application's style sheet.
    type_->setObjectName(QStringLiteral("EqBandType"));
    type_->addItems(TextItems(kEqBandTypeText));
    // The closed list fills the row; its drop-down shows all four items.
    type_->setGeometry(Place(0, 12, 25, 13).adjusted(0, 0, 0, -1));
    type_->setMaxVisibleItems(4);
    connect(type_, &QComboBox::activated, this, &BandStrip::OnTypeChosen);

    gainEdit_ = new NumEdit(this, kGainEditId);
    // An EQ band's gain in its format (dsp/ValueFormats.h), plain numbers
    // beside the row caption that names the unit.
    gainEdit_->SetStep(format::kBandGain.scale);
    gainEdit_->SetOffset(format::kBandGain.offset);
    gainEdit_->SetRange(format::kBandGain.min, kGainMax);
    gainEdit_->SetKind(format::kBandGain.kind);
    gainEdit_->setGeometry(Place(0, 26, 25, 12));

    slider_ = new BitmapSlider(this, kGainSliderId);
    slider_->SetChannelBitmaps(kChannelBitmap, 0);
    slider_->SetThumbBitmaps(kThumbBitmap, kThumbBitmap);
    slider_->SetVertical(true);
    slider_->SetRange(0, kGainMax);
    slider_->SetPosReversed(0);
    // The slider keeps its picture's size, centred on its place.
    const QRect slot = Place(0, 42, 22, 66);
    slider_->move(slot.left(), slot.top() + (slot.height() - slider_->height()) / 2);
    slider_->SetBuddy(gainEdit_);
    gainEdit_->SetSlider(slider_);

    freqEdit_ = new NumEdit(this, kFreqEditId);
    freqEdit_->SetRange(0, kMaxFreqIndex);
    freqEdit_->SetKind(kEditFreq);
    freqEdit_->setGeometry(Place(0, 112, 25, 12));

    qEdit_ = new NumEdit(this, kQEditId);
    qEdit_->SetRange(0, kMaxQIndex);
    qEdit_->SetKind(kEditQ);
    qEdit_->setGeometry(Place(0, 126, 25, 12));

    for (NumEdit* edit : {gainEdit_, freqEdit_, qEdit_})
        connect(edit, &NumEdit::numEditCommit, this, &BandStrip::OnNumEditCommit);
    // Both slider notifications are handled alike.
    connect(slider_, &BitmapSlider::sliderTrack, this,
            [this](int, int pos) { OnSliderMoved(pos); });
    connect(slider_, &BitmapSlider::sliderSet, this, [this](int, int pos) { OnSliderMoved(pos); });
}

BandStrip::~BandStrip() {
    if (filter_ && filter_->NotifyControl() == this) filter_->SetNotifyControl(nullptr);
    if (frames_) frames_->Forget(*this);
}

// --- Binding ----------------------------------------------------------------

void BandStrip::SetGraph(EqGraph* graph) {
    graph_ = graph;
}

void BandStrip::SetFrameClock(FrameClock* clock) {
    if (frames_) frames_->Forget(*this);
    frames_ = clock;
}

void BandStrip::Bind(EqFilter* filter) {
    if (!filter || !filter->IsBand()) return;
    // The band this strip showed before must not move this strip's slider.
    if (filter_ && filter_ != filter && filter_->NotifyControl() == this)
        filter_->SetNotifyControl(nullptr);
    filter_ = filter;
    filter_->SetNotifyControl(this);
}

void BandStrip::SetKind(CurveKind kind, bool rebind) {
    kind_ = kind;
    if (!rebind) return;
    CurveModel* model = models_.Model(kind);
    EqFilter* filter = model ? model->GetAt(bandIndex_) : nullptr;
    if (filter && filter->IsBand()) Bind(filter);
    Refresh();
}

void BandStrip::SetBand(int index) {
    bandIndex_ = index;
    CurveModel* model = kind_ ? models_.Model(*kind_) : nullptr;
    EqFilter* filter = model ? model->GetAt(index) : nullptr;
    if (!filter || !filter->IsBand()) return;
    number_->SetText(QString::number(index + 1));
    Bind(filter);
    NameFields();
    Refresh();
}

void BandStrip::ApplyLanguage(bool chinese) {
    chinese_ = chinese;
    NameFields();
}

void BandStrip::NameFields() {
    struct Field {
        QWidget* widget;
        const char* chinese;
        const char* english;
    };
    const Field fields[] = {
        {type_, "类型", "Type"},
        {gainEdit_, "增益(dB)", "Gain(dB)"},
        {slider_, "增益(dB)", "Gain(dB)"},
        {freqEdit_, "频率(Hz)", "Freq(Hz)"},
        {qEdit_, "Q值", "Q"},
    };
    const int band = bandIndex_ + 1;
    for (const Field& f : fields) {
        f.widget->setAccessibleName(
            chinese_ ? QString::fromUtf8("%1 第%2段").arg(QString::fromUtf8(f.chinese)).arg(band)
                     : QStringLiteral("%1 band %2").arg(QString::fromUtf8(f.english)).arg(band));
    }
}

// --- Showing the band -------------------------------------------------------

void BandStrip::ShowGain(int raw) {
    // The slider is current now; a frame asked for by a drag has nothing left to show.
    if (frames_) frames_->Forget(*this);
    // A damaged record shows as the nearest end; the byte itself stays.
    const int shown = std::clamp(raw, 0, kGainMax);
    gainEdit_->SetValue(shown);
    slider_->SetPosReversed(shown);
}

void BandStrip::Refresh() {
    if (!filter_) return;
    type_->setCurrentIndex(std::clamp(filter_->GetType(), 0, 3));
    ShowGain(filter_->GetGainRaw());
    freqEdit_->SetValue(std::clamp(filter_->GetFreqIndex(), 0, kMaxFreqIndex));
    qEdit_->SetValue(std::clamp(filter_->GetQIndex(), 0, kMaxQIndex));
}

void BandStrip::RefreshAndFocus() {
    if (!filter_) return;
    ShowGain(filter_->GetGainRaw());
    // The focus stays where the user has it: on the graph, whose keys go on
    // acting on the band pressed or picked there, or on any other control
    // while an assistive tool set the graph's value. The gain edit takes it
    // only when no control of the window holds it.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != window()) gainEdit_->setFocus(Qt::OtherFocusReason);
    freqEdit_->SetValue(std::clamp(filter_->GetFreqIndex(), 0, kMaxFreqIndex));
    qEdit_->SetValue(std::clamp(filter_->GetQIndex(), 0, kMaxQIndex));
}

void BandStrip::Enable(bool on) {
    number_->Enable(on);
    gainEdit_->setEnabled(on);
    freqEdit_->setEnabled(on);
    qEdit_->setEnabled(on);
    slider_->Enable(on);
    type_->setEnabled(on);
    setEnabled(on);
}

void BandStrip::SetNumberColor(QColor colour) {
    number_->SetTextColor(colour);
}

void BandStrip::FilterDragged(int value) {
    if (frames_) {
        frames_->Ask(*this);
        return;
    }
    slider_->SetPosReversed(value);
}

void BandStrip::OnFrame() {
    if (filter_) slider_->SetPosReversed(std::clamp(filter_->GetGainRaw(), 0, kGainMax));
}

// --- Edits ------------------------------------------------------------------

void BandStrip::RedrawGraph() {
    if (graph_) graph_->Redraw(bandIndex_, false);
}

void BandStrip::OnTypeChosen(int index) {
    if (!filter_ || index < 0) return;
    filter_->SetType(index);
    emit eqBandChanged(bandIndex_);
    RedrawGraph();
}

void BandStrip::OnNumEditCommit(int id) {
    if (!filter_) return;
    switch (id) {
        case kGainEditId: {
            const int v = gainEdit_->Value();
            filter_->SetGainRaw(v);
            slider_->SetPosReversed(v);
            break;
        }
        case kFreqEditId:
            filter_->SetFreqIndex(freqEdit_->Value());
            break;
        case kQEditId:
            filter_->SetQIndex(qEdit_->Value());
            break;
        default:
            return;
    }
    emit eqBandChanged(bandIndex_);
    RedrawGraph();
}

void BandStrip::OnSliderMoved(int pos) {
    if (!filter_) return;
    const int v = slider_->GetMax() + slider_->GetMin() - pos;
    filter_->SetGainRaw(v);
    gainEdit_->SetValue(v);
    const int band = bandIndex_;
    QMetaObject::invokeMethod(
        this, [this, band] { emit eqBandChanged(band); }, Qt::QueuedConnection);
    // A press or key on the slider hands the focus on to the gain edit; a
    // value an assistive tool set while the keyboard was elsewhere leaves it.
    if (slider_->hasFocus()) gainEdit_->setFocus(Qt::OtherFocusReason);
    RedrawGraph();
}

// --- Keys -------------------------------------------------------------------

void BandStrip::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The focused edit loses the focus and commits what was typed.
            setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace orv
