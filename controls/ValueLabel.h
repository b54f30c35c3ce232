// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value label beside every slider: it holds a raw value and shows it as
// text through a value-label display kind, transparent over its page, in one
// line. Disabled, the text is drawn embossed.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "dsp/DisplayKinds.h"

namespace orv {

class ValueLabel : public QWidget {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr, int id = 0);

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    void SetRange(int min, int max);
    // Display kind (5, 6, 8, 12, 14, 20, 45, 46, 47, 48); any other kind keeps
    // the text that is set.
    void SetKind(int kind);
    int GetKind() const { return kind_; }
    // Integer kinds: raw x multiplier - offset, then the unit.
    void SetFormat(int multiplier, int offset, const QString& unit = QString());
    // Kind 14: raw x step - offset with one decimal, then the unit.
    void SetRealFormat(double step, double offset, const QString& unit = QString());

    // The value is raised to the minimum; there is no upper bound (the slider
    // beside the label bounds it).
    void SetValue(int value);
    int GetValue() const { return value_; }

    // The text the label would show for `value` by its kind and format; empty
    // for a label of no display kind.
    QString TextOf(int value) const;

    // Text set by the program, for labels of no display kind.
    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The slider whose value this label shows: a change of the text is
    // announced as a change of that slider's value too.
    void SetShownSlider(QWidget* slider) { shownSlider_ = slider; }
    // Colour while enabled; the palette's window text until one is set.
    void SetTextColor(QColor colour);
    QColor TextColor() const;
    // Left, centre or right.
    void SetAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Reformat();
    LabelFormat Format() const;
    void TextChanged(const QString& was);

    int id_ = 0;
    int min_ = 0;
    int max_ = 0;
    int value_ = 0;
    int kind_ = 20;
    int multiplier_ = 1;
    int offset_ = 0;
    double step_ = 0.0;
    double realOffset_ = 0.0;
    std::string unit_;
    QString text_;
    QPointer<QWidget> shownSlider_;
    std::optional<QColor> textColour_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace orv
