// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/EqInterchangeMenu.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>

#include "dsp/DisplayKinds.h"
#include "eqio/EqChannelFilters.h"
#include "eqio/EqChannelShape.h"
#include "eqio/EqNumberText.h"
#include "eqio/EqTextWriter.h"
#include "eqview/EqGraph.h"
#include "eqview/FitDialog.h"
#include "eqview/MeasurementWindow.h"
#include "image/EqChannelNames.h"

namespace orv {

// Joins the menu to the graph: the graph becomes its QObject parent and so deletes it, and a
// context menu request on the graph opens Popup. The language callback is passed on from the
// member, because the parameter has already been moved from.
EqInterchangeMenu::EqInterchangeMenu(EqGraph& graph, std::function<bool()> uiChinese)
    : QObject(&graph), graph_(graph), uiChinese_(std::move(uiChinese)) {
    // Both dialogs sit behind replaceable function members, so Import itself never builds a
    // message box. No is the default button, so pressing Enter without reading does not overwrite
    // the bands. The title is the menu text without its ellipsis, U+2026.
    confirm = [this](const QString& summary, const QString& details) {
        QMessageBox box(QMessageBox::Question, ImportText().remove(QChar(0x2026)), summary,
                        QMessageBox::Yes | QMessageBox::No, &graph_);
        box.setDetailedText(details);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    inform = [this](const QString& summary, const QString& details) {
        QMessageBox box(QMessageBox::Warning, ImportText().remove(QChar(0x2026)), summary,
                        QMessageBox::Ok, &graph_);
        if (!details.isEmpty()) box.setDetailedText(details);
        box.exec();
    };
    graph_.SetContextMenuHandler([this](const QPoint& at) { Popup(at); });
    graph_.SetUiChinese(uiChinese_);
}

// Asks the callback on every call, so a change of language shows the next time a text is built.
// With no callback set, the text is English.
QString EqInterchangeMenu::Tr(const char* chinese, const char* english) const {
    return QString::fromUtf8(uiChinese_ && uiChinese_() ? chinese : english);
}

QString EqInterchangeMenu::ImportText() const {
    return Tr("导入EQ…", "Import EQ…");
}
QString EqInterchangeMenu::ExportText() const {
    return Tr("导出EQ…", "Export EQ…");
}
// One object for the whole program, made from Matching() on the first call. A choice in the rate
// menu therefore outlasts the menu that made it, until the program ends.
EqSnapOptions& EqInterchangeMenu::ImportOptions() {
    static EqSnapOptions options = EqSnapOptions::Matching();
    return options;
}

QString EqInterchangeMenu::RateText() const {
    return Tr("EQ文本的采样率", "EQ text sample rate");
}

QString EqInterchangeMenu::MeasurementText() const {
    return Tr("测量…", "Measurement…");
}

MeasurementWindow* EqInterchangeMenu::Measurements() const {
    return measurements_;
}

// Returns null unless the graph has both a model and a kind, because the window is built from the
// two. Otherwise the window is shown, raised and activated, so one hidden behind others comes to
// the front.
MeasurementWindow* EqInterchangeMenu::OpenMeasurements() {
    CurveModel* model = graph_.Model();
    const std::optional<CurveKind> kind = graph_.Kind();
    if (!model || !kind) return nullptr;
    if (measurements_ && measurements_->Kind() != *kind) measurements_->close();
    if (!measurements_) {
        measurements_ = new MeasurementWindow(graph_, *model, *kind, uiChinese_, graph_.window());
        measurements_->setAttribute(Qt::WA_DeleteOnClose);
        // Fitted bands are reported through the same two signals as an import, so listeners need
        // no separate path for them. With this as the context object, the connection ends when the
        // menu object is destroyed.
        connect(measurements_, &MeasurementWindow::bandsFitted, this, [this](CurveKind k) {
            emit bandsImported(k);
            emit graph_.eqGraphPoint(k, 0);
        });
    }
    measurements_->show();
    measurements_->raise();
    measurements_->activateWindow();
    return measurements_;
}

// Serves as the title in an exported text and as the suggested file name. A kind without a known
// name falls back to its index, such as "eq-3".
QString EqInterchangeMenu::ChannelTitle() const {
    const std::optional<CurveKind> kind = graph_.Kind();
    const EqChannelName* name = kind ? FindEqChannelByKind(*kind) : nullptr;
    return name ? QString::fromUtf8(name->name.data(), static_cast<qsizetype>(name->name.size()))
                : QStringLiteral("eq-%1").arg(kind ? KindIndex(*kind) : -1);
}

// Builds a new menu on each call, so the texts, check marks and enabled states match the moment of
// opening. The menu belongs to parent, but Popup deletes it sooner.
QMenu* EqInterchangeMenu::BuildMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    QAction* measurement = menu->addAction(MeasurementText());
    menu->addSeparator();
    QAction* import = menu->addAction(ImportText());
    QAction* exportAction = menu->addAction(ExportText());
    // The rate the texts to import were designed at, or no matching at all.
    QMenu* rates = menu->addMenu(RateText());
    struct Rate {
        double hz;
        const char* chinese;
        const char* english;
    };
    for (const Rate& r : {Rate{44100.0, "44.1 kHz", "44.1 kHz"}, Rate{48000.0, "48 kHz", "48 kHz"},
                          Rate{96000.0, "96 kHz", "96 kHz"},
                          Rate{192000.0, "192 kHz（处理器自身的）", "192 kHz (the processor's own)"}}) {
        QAction* a = rates->addAction(Tr(r.chinese, r.english));
        a->setCheckable(true);
        // The exact comparison of doubles holds because the menu stores these same literals. With
        // matching off, no rate is checked and only the nearest-steps entry is.
        a->setChecked(snapOptions.matchResponse && snapOptions.textRateHz == r.hz);
        // The rate is captured by value because r is gone once the loop ends. Choosing a rate also
        // turns matching back on, whereas the nearest-steps entry switches it off and leaves the
        // rate stored.
        QObject::connect(a, &QAction::triggered, [hz = r.hz] {
            ImportOptions().textRateHz = hz;
            ImportOptions().matchResponse = true;
        });
    }
    rates->addSeparator();
    QAction* nearest = rates->addAction(Tr("只取最近的档位（不匹配响应）",
                                           "Nearest steps only (no response matching)"));
    nearest->setCheckable(true);
    nearest->setChecked(!snapOptions.matchResponse);
    QObject::connect(nearest, &QAction::triggered, [] { ImportOptions().matchResponse = false; });
    const bool shown = graph_.Model() != nullptr;
    measurement->setEnabled(shown);
    import->setEnabled(shown);
    exportAction->setEnabled(shown);
    // BuildMenu is const, but the actions start work that changes the object, so the connections
    // need a non-const receiver.
    auto* self = const_cast<EqInterchangeMenu*>(this);
    QObject::connect(measurement, &QAction::triggered, self,
                     [self] { self->OpenMeasurements(); });
    QObject::connect(import, &QAction::triggered, self, &EqInterchangeMenu::ImportFromFile);
    QObject::connect(exportAction, &QAction::triggered, self, &EqInterchangeMenu::ExportToFile);
    return menu;
}

// exec blocks until the menu closes. The delete matters because the menu is a child of the graph,
// and without it each right click would leave one more menu there until the graph itself goes.
void EqInterchangeMenu::Popup(const QPoint& globalPos) {
    QMenu* menu = BuildMenu(&graph_);
    menu->exec(globalPos);
    delete menu;
}

// Parses the text and fits it to the shape of the shown channel without writing to the model. An
// empty optional means there is no model; a text that cannot be used instead gives a result that
// has an error and no plan.
std::optional<EqSnapResult> EqInterchangeMenu::Prepare(const std::string& text) const {
    const CurveModel* model = graph_.Model();
    if (!model) return std::nullopt;
    return EqSnapper::Snap(EqTextParser::Parse(text), EqChannelShape::Of(*model), snapOptions);
}

// Prepares a plan, reports or asks, and writes only after a yes. It returns true only if the bands
// were written; without a model, without a plan or after a no, the model stays as it was.
bool EqInterchangeMenu::Import(const std::string& text) {
    CurveModel* model = graph_.Model();
    const std::optional<EqSnapResult> result = Prepare(text);
    if (!model || !result) return false;
    const QString details = QString::fromStdString(result->report.Format());
    if (!result->plan) {
        inform(Tr("此EQ文件无法导入，频段没有改变。",
                  "This EQ file cannot be imported; the bands were not changed.") +
                   "\n\n" + QString::fromStdString(result->error),
               details);
        return false;
    }
    const EqImportReport& report = result->report;
    const double worst = result->plan->worstCaseDb;
    // The numbered places let the Chinese sentence name the rate before the difference, while the
    // arguments keep one order: the difference is %1 and the rate %2.
    QString difference = Tr("文件在 %2 Hz 采样率下的曲线与处理器播放的曲线最大相差 %1 dB",
                            "The curve the file describes at %2 Hz and the one the processor "
                            "will play differ by at most %1 dB")
                             .arg(QString::fromStdString(FixedText(worst, 2)))
                             .arg(QString::fromStdString(FrequencyText(snapOptions.textRateHz)));
    // Below half a hundredth of a dB the place of the largest difference is noise.
    if (worst >= 0.005)
        difference += Tr("（%1 Hz）", " (at %1 Hz)")
                          .arg(QString::fromStdString(FrequencyText(result->plan->worstCaseHz)));
    const QString summary = Tr("已使用 %1 行，转换 %2 行，限幅 %3 行，跳过 %4 行。\n",
                               "%1 lines used, %2 converted, %3 clamped, %4 skipped.\n")
                                .arg(report.Count(LineOutcome::Used))
                                .arg(report.Count(LineOutcome::Converted))
                                .arg(report.Count(LineOutcome::Clamped))
                                .arg(report.Count(LineOutcome::Skipped)) +
                            difference + Tr("。\n\n写入这些频段吗？", ".\n\nWrite these bands?");
    if (!confirm(summary, details)) return false;
    // A model is shown, so a kind was selected.
    const CurveKind kind = graph_.Kind().value_or(CurveKind::MusicA);
    // The plan is applied before the redraw and the signals, so that the graph and the listeners
    // read the new bands and not the old ones.
    result->plan->ApplyTo(*model);
    graph_.Redraw(-1, true);
    emit bandsImported(kind);
    emit graph_.eqGraphPoint(kind, 0);
    return true;
}

// Gives the text without touching a file, or nothing when no model is shown.
std::optional<std::string> EqInterchangeMenu::Export(EqTextFormat format) const {
    const CurveModel* model = graph_.Model();
    if (!model) return std::nullopt;
    const std::vector<ParametricFilter> filters = EqChannelFilters(*model);
    EqTextOptions options;
    options.title = ChannelTitle().toStdString();
    int bands = 0;
    // Pass filters do not take up a band, so they are left out of the count. With 10 bands in the
    // model and 6 bands plus one high-pass in the list, bands is 6 and unusedSlots is 4.
    for (const ParametricFilter& f : filters) bands += IsPassKind(f.kind) ? 0 : 1;
    options.unusedSlots = model->BandCount() - bands;
    return EqTextWriter::Write(filters, format, options).text;
}

void EqInterchangeMenu::ImportFromFile() {
    const QString path = QFileDialog::getOpenFileName(
        &graph_, ImportText().remove(QChar(0x2026)), QString(),
        Tr("EQ文本 (*.txt);;所有文件 (*)", "EQ text (*.txt);;All files (*)"));
    if (path.isEmpty()) return;
    QFile file(path);
    // The size is checked before reading, so an oversized file is refused outright and not
    // imported in part. A file of exactly kMaxTextSize still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTextSize) {
        inform(Tr("无法读取此EQ文件。", "The EQ file cannot be read.") + "\n" + path, QString());
        return;
    }
    const QByteArray bytes = file.read(kMaxTextSize);
    // The result can be dropped because Import shows its own messages.
    Import(bytes.toStdString());
}

void EqInterchangeMenu::ExportToFile() {
    const QString apo = QStringLiteral("Equalizer APO (*.txt)");
    const QString autoeq = QStringLiteral("AutoEq ParametricEQ (*.txt)");
    const QString rew = QStringLiteral("REW (*.txt)");
    // The dialog writes the selected filter string back into chosen, and that string then decides
    // the format. The strings must therefore stay the same in the list and in the comparisons; one
    // that matches neither of the other two means Apo.
    QString chosen = apo;
    QString path = QFileDialog::getSaveFileName(&graph_, ExportText().remove(QChar(0x2026)),
                                                ChannelTitle() + QStringLiteral(".txt"),
                                                apo + ";;" + autoeq + ";;" + rew, &chosen);
    if (path.isEmpty()) return;
    const EqTextFormat format = chosen == autoeq ? EqTextFormat::AutoEq
                                : chosen == rew  ? EqTextFormat::Rew
                                                 : EqTextFormat::Apo;
    const std::optional<std::string> text = Export(format);
    if (!text) return;
    // QSaveFile writes to a temporary file and replaces the target only on commit. The chain of ||
    // reaches commit only after a complete write, so a failed open or a short write leaves an
    // existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text->data(), static_cast<qint64>(text->size())) !=
            static_cast<qint64>(text->size()) ||
        !out.commit())
        inform(Tr("无法写入此EQ文件。", "The EQ file cannot be written.") + "\n" + path, QString());
}

}  // namespace orv
