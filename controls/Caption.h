// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caption drawn in Arial at a chosen pixel height and colour, transparent over
// its page (or on a fill colour), in one vertically centred line. The band
// strips use it for their band numbers, which turn red when a page highlights
// the strip.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

namespace orv {

class Caption : public QWidget {
    Q_OBJECT

public:
    explicit Caption(QWidget* parent = nullptr, const QString& text = QString(), int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    void SetText(const QString& text);
    QString Text() const { return text_; }
    // Redraws only when the colour changes. Until a colour is set the text
    // has the palette's window-text colour (black in a light palette).
    void SetTextColor(QColor colour);
    QColor TextColor() const;
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    void SetAlignment(Qt::Alignment alignment);
    // Text height in pixels (14 at start).
    void SetHeight(int pixels);
    int Height() const { return height_; }
    // An opaque fill behind the text; no value is transparent (the start).
    void SetFillColor(std::optional<QColor> fill);
    void Enable(bool enable);

    // The caption font: Arial (Liberation Sans where Arial is not installed),
    // a Chinese face for Chinese text, normal weight.
    QFont CaptionFont() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ReportMissingFont();

    int id_ = 0;
    QString text_;
    std::optional<QColor> colour_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int height_ = 14;
    std::optional<QColor> fill_;
    bool fontReported_ = false;
};

}  // namespace orv
