// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The EQ graph: one curve model on a logarithmic frequency axis (10 Hz .. 30 kHz)
// and a gain axis (+12 .. -24 dB). Every filter of the model shows as a numbered
// drag handle; the shown filter (the highlighted one, else the one picked with
// the mouse) has its own response filled, a red-framed handle and a caption;
// the model's combined response is the red antialiased curve. Bands are
// dragged with the left button (frequency and gain), their Q with the right
// button, crossover filters sideways with the left button. The view never
// writes the parameter image itself: the EqFilter drag operations do, and the
// view tells its owner with the posted eqGraphPoint. A drag lasts while its
// button is held: a move without it, the loss of the focus (a popup or a
// dialog took the mouse) or hiding the graph ends it, and the graph says so
// (dragEnded). The context menu event
// is always the graph's: on a handle the right press is a Q drag, elsewhere
// the graph's own menu opens, and neither reaches the window's menu.
//
// Geometry is in logical pixels: the plotting rectangle is the client area less
// 35 pixels on the left, 10 at the top, 10 on the right and 20 at the bottom.
// The plotting area is drawn into an off-screen image at the screen's device
// pixel ratio and copied to the screen in one step. What is costly and stays
// put during a drag is drawn once and kept: the axes with their labels and the
// "EQ BYPASS" sign; they are drawn again only when the size or the
// device-pixel ratio changes. A redraw copies only the plotting area.
//
// A drag step repaints only what it changed: the graph keeps what the window
// shows (PlotState: the curve's points, the shown filter's polygon, where
// the names and the shown handle are) and asks for the area where the next
// drawing differs from it, column by column along the curve. The curve is
// drawn in fixed strips of columns, each stretch of its outline clipped to
// its strip (ThickLine), so that a repaint of a few columns draws the same
// pixels as a drawing of the whole area. With an overlay that draws or
// measurements shown, a step repaints the whole area.
//
// Measurements loaded for the curve shown (SessionMeasurements) are drawn
// behind the curves: each measurement aligned to its target, the target, and
// the predicted result (measurement + the channel's EQ as it is now), which
// follows every band edit, with a small legend in the top right corner.
// Overlays (GraphOverlay) given to the graph are drawn over its curve at
// every drawing, before the band names and the shown handle.
//
// Keyboard, with the graph focused. Picking: 1 .. 9 and 0 pick bands 1 .. 10,
// H and L the high-pass and low-pass crossovers, ] and [ the next and the
// previous element (bands, then H and L, round), Home and End the first and
// the last. Taking the focus by Tab or Shift+Tab with nothing shown picks the
// element picked last (the first band at first), so the arrows work at once.
// Moving the shown filter (the highlighted one, else the picked one): Left /
// Right its frequency one step (Shift: a third of an octave), Up / Down a
// band's gain by 0.2 dB (Shift: 1 dB), Page Up / Page Down its Q. Each key
// reports eqGraphPoint like a drag does, and each pick and key says the
// summary to assistive tools (Summary), even when nothing could move. The
// focused graph wears a frame in the accent blue around its client area,
// outside the plotting area; unfocused, the picture is the same as without
// it. The keys are in the graph's tool tip, shown off the handles.

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dsp/CurveKind.h"
#include "dsp/CurveModel.h"
#include "dsp/Geometry.h"

namespace orv {

class EqFilter;
class CurveModels;
class GraphOverlay;

class EqGraph : public QWidget {
    Q_OBJECT

public:
    // Margins of the plotting rectangle inside the client area.
    static constexpr int kLeftMargin = 35;
    static constexpr int kTopMargin = 10;
    static constexpr int kRightMargin = 10;
    static constexpr int kBottomMargin = 20;
    // The frequencies of gridX: 10, 20, ..., 90, 100, 200, ..., 20000, 30000 Hz.
    static constexpr int kGridLines = 30;

    // Colours of the graph.
    static constexpr QRgb kBackground = 0x000000;
    static constexpr QRgb kPlotFrame = 0x00B400;    // (0, 180, 0)
    static constexpr QRgb kGrid = 0x156415;         // (21, 100, 21)
    static constexpr QRgb kShownFilter = 0x445662;  // (68, 86, 98)
    static constexpr QRgb kHandleFrame = 0xFF0000;
    static constexpr QRgb kText = 0xFFFFFF;
    static constexpr QRgb kCurve = 0xFF3144;       // (255, 49, 68)
    static constexpr QRgb kAxis = 0x646464;        // (100, 100, 100)
    static constexpr QRgb kBypassGlow = 0x5E6874;  // (94, 104, 116), drawn at alpha 32
    static constexpr int kBypassGlowAlpha = 32;
    static constexpr QRgb kBypassFill = 0x9B9B9B;  // (155, 155, 155)
    static constexpr QRgb kMeasurement = 0x5AAAFF;  // (90, 170, 255)
    static constexpr QRgb kTarget = 0xE6C85A;       // (230, 200, 90), dashed
    static constexpr QRgb kPredicted = 0x78E678;    // (120, 230, 120)
    // The curve while an overlay draws the curve to read: kCurve at half
    // its strength on the black plot.
    static constexpr QRgb kDimmedCurve = 0x801922;
    // The frame of the focused graph (the accent of the artwork, as a
    // focused slider's ring), in logical pixels over the client area's edge.
    static constexpr QRgb kFocusFrame = 0x34B4E4;
    static constexpr int kFocusFrameWidth = 2;

    // The models are the program's 34 curve models; the graph looks its model
    // up there by kind. They must outlive the graph.
    explicit EqGraph(CurveModels& models, QWidget* parent = nullptr);

    // The page that receives eqGraphPoint; nothing is reported while no owner is set.
    void SetOwner(QObject* owner) { owner_ = owner; }
    // Called with the pointer's global position when the user asks for the
    // graph's context menu: a right click that does not start a band's Q drag,
    // or the menu key. Without a handler the graph has no context menu.
    void SetContextMenuHandler(std::function<void(const QPoint&)> handler) {
        contextMenu_ = std::move(handler);
    }
    QObject* Owner() const { return owner_; }
    // Whether the graph's own texts (the measurement legend) are Chinese,
    // asked each time they are drawn.
    void SetUiChinese(std::function<bool()> chinese) { uiChinese_ = std::move(chinese); }

    // Reads the client area and derives the plotting rectangle and gridX. Pages
    // call it once after giving the graph its size; a later resize does it again
    // and lays the last group out anew.
    void Setup();
    // Hands the plotting rectangle to every model of a group (GraphGroup).
    // A number outside the groups does nothing.
    void LayoutCurves(GraphGroup group);
    // Shows the model of `kind` (for an output kind that of the output set in
    // use; when there is none the model shown stays), drops any selection,
    // Redraw(-1).
    void SelectCurve(CurveKind kind);
    // Draws the plotting area anew. highlight >= 0 shows that element as the
    // shown filter, whatever the mouse picked; -1 shows the picked one.
    // clearSelection drops the picked filter first.
    void Redraw(int highlight = -1, bool clearSelection = false);
    // Overlays drawn over the curve at every drawing (GraphOverlay); the
    // graph does not own them, and one must be removed before it goes.
    void AddOverlay(GraphOverlay* overlay);
    void RemoveOverlay(GraphOverlay* overlay);

    // ---- State, for the pages and tests --------------------------------------
    // The kind last selected; none before the first SelectCurve.
    std::optional<CurveKind> Kind() const { return kind_; }
    CurveModel* Model() const { return model_; }
    EqFilter* Selected() const { return selected_; }
    // The selected element when it is a band of the curve shown, else null.
    const EqFilter* SelectedBand() const;
    // The filter the keys move (the highlighted one, else the picked one) and
    // its element index; null and -1 when there is none.
    const EqFilter* Shown() const { return ShownFilter(); }
    int ShownIndex() const;
    // The curve shown as a screen reader says it: "10 bands; selected band
    // 3: 1000 Hz, +3.0 dB, Q 1.41", "10 bands; selected high-pass H: 80 Hz,
    // 24dBLink-Riley" (in the window's language), of the shown filter.
    QString Summary() const;
    // The keys of the graph, for its tool tip (in the window's language).
    QString KeyHelp() const;

    // ---- Keyboard and assistive tools ------------------------------------------
    // Picks element `index` as the keys do (nothing outside the model):
    // shown, announced, reported with eqGraphPoint.
    void Pick(int index);
    // The shown filter's value as assistive tools read and set it: a band's
    // gain in dB, a crossover's frequency in Hz. SetShownValue moves it to the
    // nearest step within its range, as the keys move it.
    struct ShownRange {
        double value = 0, min = 0, max = 0, step = 0;
    };
    ShownRange ShownValue() const;
    void SetShownValue(double value);
    int SelectedIndex() const { return selectedIndex_; }
    // A band or crossover is being dragged, or a band's Q (its button held).
    bool Dragging() const;
    int Highlight() const { return highlight_; }
    bool OverHandle() const { return overHandle_; }
    // The plotting rectangle in control coordinates (right and bottom outside).
    Rect PlotRect() const { return plotRect_; }
    const std::array<int, kGridLines>& GridX() const { return gridX_; }
    // The plotting area as it is drawn now, at the device-pixel ratio; it
    // covers PlotRect() (its origin is the rectangle's top-left corner).
    const QImage& PlotImage();

signals:
    // WM_EQGRAPH_POINT (posted): a filter of `kind`'s model was edited by the
    // mouse or the keyboard, or the left button went down (then `index` is the
    // last picked element even when the press hit nothing).
    void eqGraphPoint(orv::CurveKind kind, int index);
    // A drag or a Q drag ended: its button went up, or the graph lost the
    // focus or was hidden while it went on (sent, not posted).
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The tool tip (KeyHelp) only off the handles, where it hides no drag.
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Enabled or disabled: painted again, greyed while disabled.
    void changeEvent(QEvent* event) override;

private:
    // What a drawing of the plotting area shows, in control coordinates.
    struct PlotState {
        bool valid = false;  // false: not known, the next step repaints it all
        const CurveModel* model = nullptr;
        const EqFilter* shown = nullptr;
        bool whole = false;  // overlays or measurements: drawn over the whole area
        std::vector<QPointF> curve;    // the model's curve as drawn
        std::vector<QPoint> polygon;   // the shown filter's response
        std::vector<QPointF> nameAt;   // where each element's name is drawn
        std::vector<QRect> nameBounds;
        QRect shownBounds;  // the shown handle with its name and caption
        QString shownName, shownLabel;
    };

    // Where a text drawn into a rectangle goes, kept for the last text.
    struct KeptBounds {
        QRect rect;
        int flags = 0;
        QString text;
        QRect bounds;
    };

    static Point ToPoint(const QPointF& p);
    bool OutputKindWithoutSet() const;
    EqFilter* ShownFilter() const;
    void DropSelection();
    void MouseMoveStep(Point p);
    void PostPoint();
    void UpdateCursor();
    bool PressedOnHandle() const;
    void Changed(bool result);
    // Ends a drag or a Q drag whose button went up where the graph did not
    // see it; the band stays selected.
    void EndDrag();
    bool DragWithoutItsButton(Qt::MouseButtons held) const;
    // Keyboard: the element a picking key chooses (-1: not such a key).
    int PickedByKey(const QKeyEvent& event) const;
    // Sets the shown filter's frequency index, raw gain and Q index (each
    // clamped as a drag clamps it), keeps its controls in step, redraws and
    // reports it; then says the summary.
    void EditShown(EqFilter& filter, int freqIndex, int gainRaw, int qIndex);
    // Says the summary even when it did not change (a key at a limit).
    void AnnounceSummary(const QString& before);
    void DrawFocusFrame(QPainter& painter) const;

    // Drawing.
    void EnsureLayers();
    void DrawAxes(QImage& target) const;
    void DrawBypassSign();
    void RenderPlot();
    // The drawing of a drag step: only where the model now differs from
    // what the window shows.
    void RedrawMoved();
    void AnnounceSummary();
    // The state of the model and the selection as the next drawing shows it.
    void TakePlotState(PlotState& state);
    static bool SameState(const PlotState& a, const PlotState& b);
    QRect TextBounds(KeptBounds& kept, const QRect& rect, int flags, const QString& text) const;
    // Where a drawing of `now` differs from one of `before`.
    QRegion ChangedRegion(const PlotState& now, const PlotState& before) const;
    // Draws `state` into `area` (control coordinates, inside the plotting
    // rectangle) with a painter in control coordinates; what lies outside
    // the area may be drawn too.
    void DrawPlot(QPainter& painter, const PlotState& state, const QRegion& area);
    void DrawFilterPolygon(QPainter& painter, const PlotState& state);
    void DrawGrid(QPainter& painter, const QRegion& area) const;
    void DrawCurve(QPainter& painter, const PlotState& state, const QRegion& area);
    void DrawMeasurements(QPainter& painter);
    // The measurements, their target and the legend, which a drag does not
    // change: drawn once per change of the measurements, size or language.
    void DrawMeasurementLayer();
    // The points of the display frequencies at the given levels, one run per
    // stretch without NaN.
    std::vector<std::vector<QPointF>> LevelRuns(const std::vector<double>& db) const;
    void DrawNames(QPainter& painter, const PlotState& state, const QRect& area);
    void DrawShownHandle(QPainter& painter, EqFilter& filter);
    std::string NameOf(int element) const;
    const QStaticText& NameText(int element, const std::string& name);
    QFont GraphFont() const;

    CurveModels& models_;
    QPointer<QObject> owner_;
    std::function<void(const QPoint&)> contextMenu_;
    std::function<bool()> uiChinese_;
    QString announced_;  // the summary last announced
    CurveModel* model_ = nullptr;
    EqFilter* selected_ = nullptr;
    QCursor moveCursor_{Qt::SizeAllCursor};
    QCursor sizeWECursor_{Qt::SizeHorCursor};
    std::array<int, kGridLines> gridX_{};
    Rect clientRect_;
    Rect plotRect_;
    bool overHandle_ = false;
    bool lastResult_ = false;
    bool changed_ = false;
    int selectedIndex_ = 0;
    int highlight_ = -1;
    std::optional<CurveKind> kind_;
    std::optional<GraphGroup> group_;  // last group laid out

    // Kept drawings and the off-screen plotting area.
    QImage axes_;    // the whole client area: axes, labels, plotting background and frame
    QImage bypass_;  // the bypass sign on transparency, at bypassAt_
    QPoint bypassAt_;
    bool bypassDrawn_ = false;
    QImage plot_;  // the plotting area, drawn when it is asked for or greyed
    qreal layerRatio_ = 0;
    QSize layerSize_;
    bool plotStale_ = true;  // plot_ older than the model and the selection
    std::vector<QPointF> outline_;  // the curve's 2-pixel band as a polygon
    std::vector<QPointF> stretch_;  // one strip's stretch of it
    std::vector<GraphOverlay*> overlays_;
    PlotState drawn_;       // what the window shows
    PlotState next_;        // what the last drag step asked to be painted
    bool nextAsked_ = false;  // and nothing asked for a whole drawing since
    PlotState painted_;     // what a paint draws
    mutable KeptBounds handleText_, labelText_;
    PlotState imageState_;  // what plot_ shows
    std::vector<QStaticText> names_;
    QImage measurementLayer_;  // plot-sized, transparent but for the kept lines
    std::uint64_t measurementRevision_ = ~std::uint64_t{0};
    std::optional<CurveKind> measurementKind_;
    bool measurementChinese_ = false;
    QImage legend_;     // what each line is, drawn over the lines
    QPoint legendAt_;   // in control coordinates
    std::vector<double> levels_;
    std::vector<QPointF> thickScratch_;
};

}  // namespace orv
