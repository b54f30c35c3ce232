// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers and UI-automation tools see of the owner-drawn
// controls. A bitmap slider is a slider whose value text is what the screen
// shows for it (the value label or edit beside it, number and unit apart:
// "-22 dBV", "0.0 dB", "OFF"), announced with a value-change event whenever
// that text changes, with increase / decrease actions that step as the Up /
// Down keys do. A value label is static text whose value is its text; a
// level meter a progress bar whose value is the mark of its highest lit
// segment on its scale ("-9 dB"); a page list is a combo
// box named by its caption, not by its current item. Names come from the
// pages (each control's caption in the current language, set as its
// accessible name).

#include <QString>
#include <optional>

class QAccessibleEvent;
class QObject;
class QWidget;

namespace orv {

class BitmapSlider;
class LevelMeter;
class TabStrip;

namespace ControlAccessibility {

// Makes the interfaces known to Qt's accessibility; the controls call it
// when they are made, and only the first call does anything.
void Install();

// `display` (a ValueLabel or a NumEdit) shows the value of `slider` as text:
// the slider's accessible value reads it, and a change of its text is
// announced as a change of the slider's value too.
void ShowValueOf(QWidget* display, BitmapSlider* slider);

// `window` is the application's main window: a frame to assistive tools,
// named by its title.
void MarkAsFrame(QWidget* window);

// A shown value as it is spoken: a number and the unit written after it or
// taken from the caption's brackets ("Gain(dB)": dB) are set apart.
QString Spoken(const QString& shown, const QString& caption);

// The value text of a slider: what its display shows, or its position.
QString SliderText(const BitmapSlider& slider);

// The number a shown text starts with, in its unit ("0.5ms" 0.5, "-22dBV"
// -22, "150.0ms 51.000m" 150, "0.0" 0); none for "OFF", "Atk X2" or a word.
std::optional<double> ShownNumber(const QString& shown);

// What a slider whose display shows a number reads as its value: the number
// shown, the lowest and highest it can show and the step to the next one
// (0.0 of -12.0 .. +12.0, step 0.5). None when the display is not a number
// at every position ("OFF" at one end, a list of words) or is not known.
struct ShownNumbers {
    double value = 0, min = 0, max = 0, step = 0;
};
std::optional<ShownNumbers> SliderNumbers(const BitmapSlider& slider);
// The position whose shown number is nearest to `value`, or none as above.
std::optional<int> SliderPositionOf(const BitmapSlider& slider, double value);

// The value text of a level meter ("-9 dB", "+12 dBv, Clip", "< -45 dB")
// and its level in the unit of its scale.
QString MeterText(const LevelMeter& meter);
int MeterDb(const LevelMeter& meter);

// An assistive tool sets the value of `control` (its value interface's
// setCurrentValue), which no key or mouse press begins: the control sends
// itself an event of this type first, at which the window's gesture marks
// begin a new edit step as they do at a press.
int AssistedChangeType();
void BeginAssistedChange(QWidget* control);

// The selected tab of `strip` changed from `was` (-1: none): the old tab is
// no longer selected, the new one is, and while the strip has the keyboard
// focus the new tab takes it, so that a screen reader says its name. A strip
// named after its current tab says its new name too.
void TabChosen(TabStrip& strip, int was);
// The strip took the keyboard focus: its selected tab has it (said after the
// strip's own focus event, which Qt sends when the focus handler is done).
void TabFocused(TabStrip& strip);

// Announces that the value of `control` changed (and its description, when
// that is its value text).
void ValueChanged(QObject* control);

// Every announcement of the controls goes to assistive tools through here;
// a listener, when one is set, hears each one too (Qt drops the events when
// no assistive tool is active, as on the offscreen platform of the tests).
void Announce(QAccessibleEvent& event);
using Listener = void (*)(QAccessibleEvent* event);
void SetListener(Listener listener);

}  // namespace ControlAccessibility

}  // namespace orv
