// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fit of one channel's bands to a loaded measurement's target: which
// bands the fit may use (the others stay as they are), the frequency range,
// the maximum boost of the whole EQ curve and the maximum Q. The fit runs on
// a thread of its own whenever a setting changes (a change stops the fit
// under way and starts again), so the window never waits for it; a progress
// bar shows when a fit takes longer than 0.3 s. Beside the residual of the
// channel as it is now (RMS and worst point over the range) the dialog shows
// the residual the fit leaves, before anything is changed. "Apply" writes the
// chosen bands through the channel's filters: one gesture, so one undo step,
// and the change detection sends it like any edit.

#include <QDialog>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/CurveKind.h"
#include "fit/BackgroundFit.h"
#include "fit/EqFit.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orv {

class CurveModel;
class EqGraph;

class FitDialog : public QDialog {
    Q_OBJECT

public:
    // Fits `model` (the curve of `kind`) to measurement `index` of the curve's
    // session measurements. The model must outlive the dialog.
    FitDialog(EqGraph& graph, CurveModel& model, CurveKind kind, std::size_t index,
              std::function<bool()> uiChinese, QWidget* parent = nullptr);
    ~FitDialog() override;

    // Stops a fit under way and starts one with the settings shown.
    void StartFit();
    bool Running() const { return running_ != nullptr; }
    // The last fit that ran to its end with the settings shown; empty while
    // one runs or when it failed.
    const std::optional<FitResult>& Result() const { return result_; }
    // Writes the fitted bands; false when there is no result to write.
    bool Apply();

    // Controls, for tests and keyboard use.
    std::vector<QCheckBox*> BandBoxes() const { return bandBoxes_; }
    QDoubleSpinBox* RangeLow() const { return rangeLo_; }
    QDoubleSpinBox* RangeHigh() const { return rangeHi_; }
    QDoubleSpinBox* MaxBoost() const { return maxBoost_; }
    QDoubleSpinBox* MaxQ() const { return maxQ_; }
    QPushButton* ApplyButton() const { return apply_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* NowText() const { return now_; }
    QLabel* AfterText() const { return after_; }

    static constexpr std::chrono::milliseconds kProgressDelay{300};

signals:
    // The bands were written into the channel.
    void applied(orv::CurveKind kind);
    // A fit ended (with a result or an error).
    void fitEnded();

private:
    QString Tr(const char* chinese, const char* english) const;
    QString ResidualText(const Residual& r) const;
    std::optional<FitRequest> Request(QString& error);
    void StopRun();
    void Finished(BackgroundFit* run, FitResult result);

    EqGraph& graph_;
    CurveModel& model_;
    CurveKind kind_;
    std::size_t index_;
    std::function<bool()> uiChinese_;
    QLabel* subject_ = nullptr;
    std::vector<QCheckBox*> bandBoxes_;
    QDoubleSpinBox* rangeLo_ = nullptr;
    QDoubleSpinBox* rangeHi_ = nullptr;
    QDoubleSpinBox* maxBoost_ = nullptr;
    QDoubleSpinBox* maxQ_ = nullptr;
    QLabel* now_ = nullptr;
    QLabel* after_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* apply_ = nullptr;
    QTimer* progressDelay_ = nullptr;
    QTimer* progressTick_ = nullptr;
    std::unique_ptr<BackgroundFit> running_;
    std::vector<std::unique_ptr<BackgroundFit>> stopping_;  // cancelled runs not yet ended
    std::optional<FitResult> result_;
    std::vector<int> resultBands_;  // the bands the result was fitted for
};

}  // namespace orv
