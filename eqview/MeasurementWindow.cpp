// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/MeasurementWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "eqview/EqGraph.h"
#include "eqview/FitDialog.h"
#include "eqview/SessionMeasurements.h"
#include "image/EqChannelNames.h"
#include "measure/MeasurementReader.h"
#include "measure/OctaveSmoothing.h"

namespace orv {
namespace {

// Lets the user manage the measurements of one curve and the settings they are compared with. The
// data lives in SessionMeasurements, not in the window: edits are written there, and its changed
// signal brings Reload, which refills the controls from what is stored. While Reload runs,
// reloading_ keeps the controls' own signals from being written back as edits. OpenFit starts a
// FitDialog on the selected measurement, which refers to it by its row, so removing a measurement
// closes that dialog first.
enum TargetItem { kFlat, kTilt, kHouse, kFile, kColumn };

// Names the file without its folder, ahead of the reader's own message.
QString ReadError(const QString& path, const MeasurementError& e) {
    return QFileInfo(path).fileName() + ": " + QString::fromStdString(e.Text());
}

}  // namespace

MeasurementWindow::MeasurementWindow(EqGraph& graph, CurveModel& model, CurveKind kind,
                                     std::function<bool()> uiChinese, QWidget* parent)
    : QDialog(parent), graph_(graph), model_(model), kind_(kind), uiChinese_(std::move(uiChinese)) {
    // A curve without an entry in the channel names is titled by its index instead.
    const EqChannelName* name = FindEqChannelByKind(kind);
    const QString channel =
        name ? QString::fromUtf8(name->name.data(), static_cast<qsizetype>(name->name.size()))
             : QString::number(KindIndex(kind));
    setWindowTitle(Tr("测量 – %1", "Measurement – %1").arg(channel));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(Tr("本次运行中为此曲线载入的测量（不保存到预设文件）：",
                                    "Measurements loaded for this curve in this session "
                                    "(not stored in preset files):"),
                                 this));
    auto* row = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setAccessibleName(Tr("测量", "Measurements"));
    list_->setMinimumHeight(90);
    row->addWidget(list_, 1);
    auto* side = new QVBoxLayout;
    auto* add = new QPushButton(Tr("添加…", "Add…"), this);
    auto* remove = new QPushButton(Tr("移除", "Remove"), this);
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row);
    connect(add, &QPushButton::clicked, this, &MeasurementWindow::AddChosen);
    connect(remove, &QPushButton::clicked, this, &MeasurementWindow::RemoveChosen);

    auto* form = new QFormLayout;
    smoothing_ = new QComboBox(this);
    // The fraction is stored as the item's data, so the list's order is free to change. A value of
    // 6 reads "1/6 oct", and 0 stands for no smoothing.
    for (int n : kSmoothingFractions)
        smoothing_->addItem(n == 0 ? Tr("无", "None") : QStringLiteral("1/%1 oct").arg(n), n);
    form->addRow(Tr("平滑", "Smoothing"), smoothing_);

    target_ = new QComboBox(this);
    // The items must be added in the order of TargetItem, because the combo box's index is
    // compared with those values directly.
    target_->addItem(Tr("平直", "Flat"));
    target_->addItem(Tr("倾斜", "Tilt"));
    target_->addItem(Tr("房间曲线（低音搁架 + 倾斜）", "House curve (bass shelf + tilt)"));
    target_->addItem(Tr("目标文件…", "Target file…"));
    target_->addItem(Tr("CSV 的 target 列", "The CSV's target column"));
    form->addRow(Tr("目标", "Target"), target_);
    const auto spin = [this](double lo, double hi, double value, double step, int decimals,
                             const QString& suffix) {
        auto* s = new QDoubleSpinBox(this);
        s->setRange(lo, hi);
        s->setDecimals(decimals);
        s->setSingleStep(step);
        // Set before the signal is connected: SettingsChanged reads all the controls, and some do
        // not exist yet at this point.
        s->setValue(value);
        s->setSuffix(suffix);
        // One change is reported when an entry is finished, so typing 1000 does not store 1, 10
        // and 100 on the way.
        s->setKeyboardTracking(false);
        connect(s, &QDoubleSpinBox::valueChanged, this, &MeasurementWindow::SettingsChanged);
        return s;
    };
    tilt_ = spin(-6.0, 6.0, -0.4, 0.1, 2, Tr(" dB/倍频程", " dB/oct"));
    bass_ = spin(-24.0, 24.0, 6.0, 0.5, 1, " dB");
    corner_ = spin(10.0, 1000.0, 100.0, 10.0, 0, " Hz");
    form->addRow(Tr("倾斜", "Tilt"), tilt_);
    auto* house = new QHBoxLayout;
    house->addWidget(bass_);
    house->addWidget(new QLabel(Tr("低于", "below"), this));
    house->addWidget(corner_);
    form->addRow(Tr("低音搁架", "Bass shelf"), house);
    targetFile_ = new QLabel(this);
    form->addRow(QString(), targetFile_);
    alignLo_ = spin(1.0, 100000.0, kDefaultAlignRange.loHz, 50.0, 0, " Hz");
    alignHi_ = spin(1.0, 100000.0, kDefaultAlignRange.hiHz, 100.0, 0, " Hz");
    auto* align = new QHBoxLayout;
    align->addWidget(alignLo_);
    align->addWidget(new QLabel(QStringLiteral("–"), this));
    align->addWidget(alignHi_);
    form->addRow(Tr("电平对齐范围", "Level alignment range"), align);
    layout->addLayout(form);
    // The combo boxes are connected only now because adding the first item already changes the
    // current index, which would have called SettingsChanged before the spin boxes were made.
    connect(smoothing_, &QComboBox::currentIndexChanged, this, &MeasurementWindow::SettingsChanged);
    connect(target_, &QComboBox::currentIndexChanged, this, &MeasurementWindow::SettingsChanged);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    fitButton_ = buttons->addButton(Tr("拟合…", "Fit…"), QDialogButtonBox::ActionRole);
    fitButton_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(Tr("关闭", "Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(fitButton_, &QPushButton::clicked, this, [this] { OpenFit(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Both file choosers are replaceable members, so a caller can supply paths without a dialog
    // opening. An empty answer means the user cancelled.
    chooseMeasurements = [this] {
        return QFileDialog::getOpenFileNames(
            this, Tr("载入测量", "Load measurements"), QString(),
            Tr("测量 (*.txt *.frd *.csv *.dat);;所有文件 (*)",
               "Measurements (*.txt *.frd *.csv *.dat);;All files (*)"));
    };
    chooseTarget = [this] {
        return QFileDialog::getOpenFileName(
            this, Tr("载入目标曲线", "Load a target curve"), QString(),
            Tr("曲线 (*.txt *.frd *.csv);;所有文件 (*)", "Curves (*.txt *.frd *.csv);;All files (*)"));
    };
    connect(&SessionMeasurements::Instance(), &SessionMeasurements::changed, this,
            [this](CurveKind k) {
                if (k == kind_) Reload();
            });
    // Replaces the starting values given above with the settings stored for this curve.
    Reload();
}

QString MeasurementWindow::Tr(const char* chinese, const char* english) const {
    return QString::fromUtf8(uiChinese_ && uiChinese_() ? chinese : english);
}

// Rebuilds the list and sets the controls from the session. It must not return before the end, or
// reloading_ would stay set and later edits would be ignored.
void MeasurementWindow::Reload() {
    reloading_ = true;
    const SessionMeasurements& session = SessionMeasurements::Instance();
    const CurveMeasurements* set = session.For(kind_);
    // Read before the list is cleared, which loses the selection.
    const int chosen = list_->currentRow();
    list_->clear();
    QString errors;
    if (set)
        for (const LoadedMeasurement& m : set->list) {
            list_->addItem(Tr("%1（%2 点）", "%1 (%2 points)")
                               .arg(QString::fromStdString(m.measurement.name))
                               .arg(m.measurement.Size()));
            // With several failing curves, the last one's error is the one shown.
            if (!m.curve.Ok()) errors = QString::fromStdString(m.curve.error);
        }
    // Keeps the selection as near as possible: if row 2 of three was removed, row 1 is chosen, and
    // with no earlier selection (-1) row 0 is.
    if (list_->count() > 0) list_->setCurrentRow(std::clamp(chosen, 0, list_->count() - 1));
    const MeasurementSettings s = session.Settings(kind_);
    // findData gives -1 for a fraction that is not in the list; the first item is shown then.
    smoothing_->setCurrentIndex(std::max(0, smoothing_->findData(s.smoothing)));
    const int item = s.target.kind == Target::Kind::Flat     ? kFlat
                     : s.target.kind == Target::Kind::Tilt   ? kTilt
                     : s.target.kind == Target::Kind::House  ? kHouse
                     : s.target.kind == Target::Kind::Curve  ? kFile
                                                             : kColumn;
    target_->setCurrentIndex(item);
    // Only the numbers the stored target uses are loaded. The others stay in their boxes, so going
    // from the house curve to flat and back brings the same shelf and tilt again.
    if (item == kTilt || item == kHouse) tilt_->setValue(s.target.tiltDbPerOctave);
    if (item == kHouse) {
        bass_->setValue(s.target.bassDb);
        corner_->setValue(s.target.bassCornerHz);
    }
    tilt_->setEnabled(item == kTilt || item == kHouse);
    bass_->setEnabled(item == kHouse);
    corner_->setEnabled(item == kHouse);
    targetFile_->setText(item == kFile ? QString::fromStdString(s.target.curve.name) : QString());
    alignLo_->setValue(s.align.loHz);
    alignHi_->setValue(s.align.hiHz);
    fitButton_->setEnabled(list_->count() > 0);
    // Written only when there is an error, so a message from a failed load is not wiped by a
    // refill.
    if (!errors.isEmpty()) status_->setText(errors);
    reloading_ = false;
}

// Starts from the stored settings and changes what the controls show, so that a target curve read
// from a file, which no control holds, is carried over.
void MeasurementWindow::SettingsChanged() {
    if (reloading_) return;
    MeasurementSettings s = SessionMeasurements::Instance().Settings(kind_);
    s.smoothing = smoothing_->currentData().toInt();
    switch (target_->currentIndex()) {
        case kFlat:
            s.target = Target::Flat();
            break;
        case kTilt:
            s.target = Target::Tilt(tilt_->value());
            break;
        case kHouse:
            s.target = Target::House(bass_->value(), corner_->value(), tilt_->value());
            break;
        case kFile: {
            // Any control's change passes through here. Without this test, a new smoothing would
            // ask for the target file again.
            if (s.target.kind == Target::Kind::Curve) break;  // the file chosen before
            const QString path = chooseTarget ? chooseTarget() : QString();
            MeasurementRead read;
            if (!path.isEmpty()) read = MeasurementReader::ReadFile(path.toStdString());
            // Cancelling and a failed read both end here without storing anything; only the failed
            // read leaves a message.
            if (path.isEmpty() || !read.measurement) {
                if (!path.isEmpty()) status_->setText(ReadError(path, read.error));
                Reload();  // back to the target in use
                return;
            }
            s.target = Target::FromCurve(std::move(*read.measurement));
            break;
        }
        case kColumn:
            s.target = Target::FromColumn();
            break;
    }
    s.align = {alignLo_->value(), alignHi_->value()};
    // Nothing is stored for a reversed range, such as 2000 to 500 Hz, while the boxes keep what
    // was typed so that it can be corrected.
    if (!s.align.Valid()) {
        status_->setText(Tr("对齐范围的下限必须低于上限。",
                            "The alignment range's low end must lie below its high end."));
        return;
    }
    // Cleared before the settings are stored, so that a curve error reported by the Reload that
    // follows remains visible.
    status_->clear();
    SessionMeasurements::Instance().SetSettings(kind_, std::move(s));
}

// Returns an empty string on success and the error otherwise, which lets AddChosen gather the
// failures of several files.
QString MeasurementWindow::AddFile(const QString& path) {
    MeasurementRead read = MeasurementReader::ReadFile(path.toStdString());
    if (!read.measurement) {
        const QString error = ReadError(path, read.error);
        status_->setText(Tr("无法载入：", "Not loaded: ") + error);
        return error;
    }
    status_->clear();
    SessionMeasurements::Instance().Add(kind_, std::move(*read.measurement));
    // Takes the last row for the new measurement, which relies on the changed signal having
    // refilled the list by now.
    list_->setCurrentRow(list_->count() - 1);
    return QString();
}

void MeasurementWindow::AddChosen() {
    if (!chooseMeasurements) return;
    QStringList errors;
    for (const QString& path : chooseMeasurements()) {
        const QString error = AddFile(path);
        if (!error.isEmpty()) errors << error;
    }
    // Each AddFile that succeeds clears the status, so a bad file followed by a good one would go
    // unnoticed. The collected errors are therefore written after the loop.
    if (!errors.isEmpty()) status_->setText(Tr("无法载入：", "Not loaded: ") + errors.join("; "));
}

void MeasurementWindow::RemoveChosen() {
    const int row = list_->currentRow();
    if (row < 0) return;
    // The fit dialog holds an index, not the measurement itself. If it were fitting index 1 of A,
    // B, C and A were removed, that index would mean C.
    if (fit_) fit_->close();
    SessionMeasurements::Instance().Remove(kind_, static_cast<std::size_t>(row));
}

FitDialog* MeasurementWindow::Fit() const {
    return fit_;
}

// Opens a fit for the selected row, or the first row when none is selected, and returns null for
// an empty list. A fit dialog already open is replaced, so there is one for each window.
FitDialog* MeasurementWindow::OpenFit() {
    if (list_->count() == 0) return nullptr;
    const int row = std::max(0, list_->currentRow());
    if (fit_) fit_->deleteLater();
    fit_ = new FitDialog(graph_, model_, kind_, static_cast<std::size_t>(row), uiChinese_, this);
    // Closing the dialog also destroys it, which cancels a fit still running.
    fit_->setAttribute(Qt::WA_DeleteOnClose);
    // Passed on as this window's own signal, so listeners need not know the fit dialog, which
    // comes and goes.
    connect(fit_, &FitDialog::applied, this, &MeasurementWindow::bandsFitted);
    fit_->show();
    return fit_;
}

}  // namespace orv
