// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/FitDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dsp/CurveModel.h"
#include "dsp/DisplayKinds.h"
#include "eqio/EqNumberText.h"
#include "eqview/EqGraph.h"
#include "eqview/SessionMeasurements.h"
#include "fit/FitApply.h"

namespace orv {

// Fits one channel's bands to a measurement in the background and shows the outcome before
// anything is written. A change to any setting, or to this curve's session measurements, leads to
// StartFit, which retires the run under way, builds a request from the controls and starts a new
// run. The result comes back to the dialog's thread as a queued call to Finished, which drops it
// unless it belongs to the newest run. Apply then merges the fitted bands into the channel. The
// constructor calls StartFit last because it needs the controls and timers to exist.
FitDialog::FitDialog(EqGraph& graph, CurveModel& model, CurveKind kind, std::size_t index,
                     std::function<bool()> uiChinese, QWidget* parent)
    : QDialog(parent), graph_(graph), model_(model), kind_(kind), index_(index),
      uiChinese_(std::move(uiChinese)) {
    setWindowTitle(Tr("拟合EQ", "Fit EQ"));
    auto* layout = new QVBoxLayout(this);
    subject_ = new QLabel(this);
    layout->addWidget(subject_);

    auto* bands = new QGroupBox(Tr("可使用的频段", "Bands the fit may use"), this);
    auto* grid = new QGridLayout(bands);
    const int count = model_.BandCount();
    // Up to ten boxes share a row: with 31 bands, the box for index 12 lands in row 1, column 2.
    const int perRow = count > 10 ? 10 : count;
    for (int i = 0; i < count; ++i) {
        auto* box = new QCheckBox(QString::number(i + 1), bands);
        // Checked before toggled is connected, since StartFit would otherwise run while later
        // controls are still null.
        box->setChecked(true);
        box->setAccessibleName(Tr("频段 %1", "Band %1").arg(i + 1));
        grid->addWidget(box, i / perRow, i % perRow);
        bandBoxes_.push_back(box);
        connect(box, &QCheckBox::toggled, this, &FitDialog::StartFit);
    }
    auto* all = new QPushButton(Tr("全部", "All"), bands);
    auto* none = new QPushButton(Tr("无", "None"), bands);
    grid->addWidget(all, 0, perRow);
    // With more than ten bands the button sits under "All" in the second row; with ten it goes
    // beside it, in column 11 of row 0.
    grid->addWidget(none, count > perRow ? 1 : 0, count > perRow ? perRow : perRow + 1);
    const auto setAll = [this](bool on) {
        for (QCheckBox* b : bandBoxes_) {
            // Blocked so that switching every box starts one fit at the end instead of one for
            // each box.
            const QSignalBlocker block(b);
            b->setChecked(on);
        }
        StartFit();
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
    layout->addWidget(bands);

    auto* form = new QFormLayout;
    const auto spin = [this](double lo, double hi, double value, double step, int decimals,
                             const QString& suffix) {
        auto* s = new QDoubleSpinBox(this);
        s->setRange(lo, hi);
        s->setDecimals(decimals);
        s->setSingleStep(step);
        s->setValue(value);
        s->setSuffix(suffix);
        // Without keyboard tracking, typing 2000 reports one change when the entry is finished,
        // not a new fit for each digit.
        s->setKeyboardTracking(false);
        connect(s, &QDoubleSpinBox::valueChanged, this, &FitDialog::StartFit);
        return s;
    };
    rangeLo_ = spin(10.0, 32000.0, 20.0, 10.0, 0, " Hz");
    rangeHi_ = spin(10.0, 32000.0, 20000.0, 1000.0, 0, " Hz");
    auto* range = new QHBoxLayout;
    range->addWidget(rangeLo_);
    range->addWidget(new QLabel(QStringLiteral("–"), this));
    range->addWidget(rangeHi_);
    form->addRow(Tr("频率范围", "Frequency range"), range);
    maxBoost_ = spin(0.0, 12.0, 6.0, 0.5, 1, " dB");
    form->addRow(Tr("整条曲线最大提升", "Maximum boost of the whole curve"), maxBoost_);
    maxQ_ = spin(0.4, 128.0, 6.0, 0.5, 2, QString());
    form->addRow(Tr("最大Q值", "Maximum Q"), maxQ_);
    now_ = new QLabel(this);
    after_ = new QLabel(this);
    form->addRow(Tr("现在的残差", "Residual now"), now_);
    form->addRow(Tr("拟合后的残差", "Residual after the fit"), after_);
    layout->addLayout(form);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setVisible(false);
    layout->addWidget(progress_);

    auto* buttons = new QDialogButtonBox(this);
    apply_ = buttons->addButton(Tr("应用", "Apply"), QDialogButtonBox::AcceptRole);
    apply_->setEnabled(false);
    apply_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(Tr("关闭", "Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(apply_, &QPushButton::clicked, this, &FitDialog::Apply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelay);
    // A run that ends within the delay stops this timer first, so the bar does not flash up for
    // short fits. Polling starts only once the bar is visible.
    connect(progressDelay_, &QTimer::timeout, this, [this] {
        if (!running_) return;
        progress_->setValue(static_cast<int>(running_->Progress() * 100.0));
        progress_->setVisible(true);
        progressTick_->start();
    });
    progressTick_ = new QTimer(this);
    progressTick_->setInterval(std::chrono::milliseconds(50));
    connect(progressTick_, &QTimer::timeout, this, [this] {
        if (running_) progress_->setValue(static_cast<int>(running_->Progress() * 100.0));
    });
    // New settings of the measurement (target, smoothing, alignment) fit anew.
    connect(&SessionMeasurements::Instance(), &SessionMeasurements::changed, this,
            [this](CurveKind kind) {
                if (kind == kind_) StartFit();
            });
    StartFit();
}

FitDialog::~FitDialog() {
    // Each run cancels and joins its thread as it goes.
    StopRun();
    // The threads are joined while the dialog still exists, because it is the target of the calls
    // they queue.
    stopping_.clear();
}

// The language is asked for at each call, so text already placed in a widget keeps its old
// language. Without a language function the English text is used.
QString FitDialog::Tr(const char* chinese, const char* english) const {
    return QString::fromUtf8(uiChinese_ && uiChinese_() ? chinese : english);
}

QString FitDialog::ResidualText(const Residual& r) const {
    return Tr("%1 dB 均方根，最差 %2 dB（%3 Hz）", "%1 dB RMS, worst %2 dB at %3 Hz")
        .arg(QString::fromStdString(FixedText(r.rmsDb, 2)))
        .arg(QString::fromStdString(FixedText(r.worstDb, 2)))
        .arg(QString::fromStdString(FrequencyText(r.worstHz)));
}

// Turns the controls into a request, or returns nothing and puts the reason in error. The
// measurement is looked up again on each call because the session's list can shrink while the
// dialog is open.
std::optional<FitRequest> FitDialog::Request(QString& error) {
    const CurveMeasurements* set = SessionMeasurements::Instance().For(kind_);
    if (!set || index_ >= set->list.size()) {
        error = Tr("测量已被移除。", "The measurement was removed.");
        return std::nullopt;
    }
    const MeasuredCurve& curve = set->list[index_].curve;
    if (!curve.Ok()) {
        error = QString::fromStdString(curve.error);
        return std::nullopt;
    }
    // Both texts go into a single arg call, so a percent sign and digit inside a measurement's
    // name is not taken for a placeholder.
    subject_->setText(Tr("把 %1 拟合到目标 %2", "Fitting %1 to the target %2")
                          .arg(QString::fromStdString(set->list[index_].measurement.name),
                               QString::fromStdString(set->settings.target.Describe())));
    FitRequest r;
    r.measuredDb = curve.measuredDb;
    r.targetDb = curve.targetDb;
    // Bands are numbered from 0 here, while the boxes are labelled from 1: the box "3" adds index
    // 2.
    for (std::size_t i = 0; i < bandBoxes_.size(); ++i)
        if (bandBoxes_[i]->isChecked()) r.bands.push_back(static_cast<int>(i));
    if (r.bands.empty()) {
        error = Tr("没有选择频段。", "No band is chosen.");
        return std::nullopt;
    }
    r.range = {rangeLo_->value(), rangeHi_->value()};
    if (!r.range.Valid()) {
        error = Tr("频率范围的下限必须低于上限。", "The range's low end must lie below its high end.");
        return std::nullopt;
    }
    r.maxBoostDb = maxBoost_->value();
    r.qMax = maxQ_->value();
    return r;
}

// Cancels the current run but keeps it in stopping_ instead of destroying it, because destruction
// joins the thread and would hold up the window. Finished removes it later.
void FitDialog::StopRun() {
    if (!running_) return;
    running_->Cancel();
    stopping_.push_back(std::move(running_));
}

void FitDialog::StartFit() {
    StopRun();
    // The old result no longer matches the settings, so it goes before anything can fail, and
    // Apply has nothing to write until a new run succeeds.
    result_.reset();
    apply_->setEnabled(false);
    progressDelay_->stop();
    progressTick_->stop();
    progress_->setVisible(false);
    QString error;
    std::optional<FitRequest> request = Request(error);
    const FitChannel channel = FitChannel::Of(model_);
    if (!request) {
        now_->clear();
        after_->setText(error);
        // Emitted although no run was started, so that a listener waiting for the end of a fit is
        // not left waiting.
        emit fitEnded();
        return;
    }
    now_->setText(ResidualText(ResidualOver(request->measuredDb, request->targetDb,
                                            EqCurveDb(channel.bands, channel.crossoverDb),
                                            request->range)));
    after_->setText(Tr("正在拟合…", "Fitting…"));
    // Copied now because the request is moved into the run just below.
    resultBands_ = request->bands;
    running_ = std::make_unique<BackgroundFit>(
        channel, std::move(*request), [this](BackgroundFit& run, FitResult result) {
            // The callback hands over to the dialog's thread, since widgets may only be touched
            // there. The run's address travels along so that Finished can tell which run is
            // reporting.
            QMetaObject::invokeMethod(
                this,
                [this, run = &run, result = std::move(result)]() mutable {
                    Finished(run, std::move(result));
                },
                Qt::QueuedConnection);
        });
    progressDelay_->start();
}

void FitDialog::Finished(BackgroundFit* run, FitResult result) {
    // A run may queue its result just before a setting changes. By the time the call arrives, that
    // run is in stopping_ and another is current, so the result is discarded.
    if (running_.get() != run) {
        const auto it = std::find_if(stopping_.begin(), stopping_.end(),
                                     [run](const auto& r) { return r.get() == run; });
        if (it != stopping_.end()) stopping_.erase(it);  // joins its ended thread
        return;
    }
    running_.reset();
    progressDelay_->stop();
    progressTick_->stop();
    progress_->setVisible(false);
    if (!result.error.empty()) {
        after_->setText(QString::fromStdString(result.error));
    } else {
        after_->setText(ResidualText(result.after));
        // Moved only after the residual text has been read from it.
        result_ = std::move(result);
        apply_->setEnabled(true);
    }
    emit fitEnded();
}

// Starts from the channel's present bands, not those the fit began with. If bands 0 and 2 were
// fitted, an edit made to band 1 in the meantime survives.
bool FitDialog::Apply() {
    if (!result_) return false;
    // Only the chosen bands: the others are the channel's as they are now.
    const FitChannel channel = FitChannel::Of(model_);
    std::vector<FitBand> bands = channel.bands;
    for (int i : resultBands_)
        if (static_cast<std::size_t>(i) < bands.size())
            bands[static_cast<std::size_t>(i)] = result_->bands[static_cast<std::size_t>(i)];
    ApplyFitBands(model_, bands);
    // The graph may have switched to another curve since the dialog opened; then there is nothing
    // of this channel to redraw.
    if (graph_.Kind() == kind_) graph_.Redraw(-1, true);
    now_->setText(after_->text());
    emit applied(kind_);
    return true;
}

}  // namespace orv
