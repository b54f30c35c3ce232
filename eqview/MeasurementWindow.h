// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Measurement…" of an EQ graph: the measurements loaded for the curve shown,
// listed by file name, with the curve's smoothing, target and alignment
// range, and the way to the fit. Measurements are added from files in any
// measurement format (several at once); a file that cannot be read is shown
// with the line its error names and adds nothing. What is loaded stays for
// the session (SessionMeasurements) and the graph draws it behind its curves.
//
// File dialogs go through replaceable functions so tests can answer them.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "dsp/CurveKind.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace orv {

class CurveModel;
class EqGraph;
class FitDialog;

class MeasurementWindow : public QDialog {
    Q_OBJECT

public:
    MeasurementWindow(EqGraph& graph, CurveModel& model, CurveKind kind,
                      std::function<bool()> uiChinese, QWidget* parent = nullptr);

    CurveKind Kind() const { return kind_; }
    // Reads a measurement file and adds it to the curve; the error shown
    // (empty when it was added).
    QString AddFile(const QString& path);
    // Opens the fit for the measurement chosen in the list (the first when
    // none is); null when no measurement is loaded.
    FitDialog* OpenFit();
    FitDialog* Fit() const;

    QListWidget* List() const { return list_; }
    QComboBox* Smoothing() const { return smoothing_; }
    QComboBox* TargetKind() const { return target_; }
    QDoubleSpinBox* Tilt() const { return tilt_; }
    QLabel* Status() const { return status_; }

    // The open dialog for measurement files (several), and for one target file.
    std::function<QStringList()> chooseMeasurements;
    std::function<QString()> chooseTarget;

signals:
    // The fit wrote bands into the curve.
    void bandsFitted(orv::CurveKind kind);

private:
    QString Tr(const char* chinese, const char* english) const;
    void Reload();
    void SettingsChanged();
    void AddChosen();
    void RemoveChosen();

    EqGraph& graph_;
    CurveModel& model_;
    CurveKind kind_;
    std::function<bool()> uiChinese_;
    QListWidget* list_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QComboBox* target_ = nullptr;
    QDoubleSpinBox* tilt_ = nullptr;
    QDoubleSpinBox* bass_ = nullptr;
    QDoubleSpinBox* corner_ = nullptr;
    QDoubleSpinBox* alignLo_ = nullptr;
    QDoubleSpinBox* alignHi_ = nullptr;
    QLabel* targetFile_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* fitButton_ = nullptr;
    QPointer<FitDialog> fit_;
    QString targetPath_;
    bool reloading_ = false;
};

}  // namespace orv
