// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/FieldBinder.h"

#include <QComboBox>
#include <algorithm>
#include <bit>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/NumEdit.h"
#include "controls/ValueLabel.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/RecordLayout.h"
#include "eqview/EqGraph.h"
#include "pages/kit/PageBuilder.h"

namespace orv {

// Carries values both ways between a page's controls and the parameter image, as two tables
// direct. Changed takes a value from a control, writes it and brings the paired controls into
// step; Refresh goes the other way and writes nothing to the image. Plain fields are read and
// written as bytes here, while crossover edits go through the curve's EqFilter. Areas and the
// model are asked for at each use, so the same tables serve whatever channel or curve the page
// shows. The builder and both tables are held by reference and must outlive the binder.
FieldBinder::FieldBinder(const PageBuilder& controls, std::span<const FieldRow> fields,
                         std::span<const CrossoverRow> crossovers, AreaOf areaOf,
                         ModelOf modelOf, int graphId)
    : controls_(controls),
      fields_(fields),
      crossovers_(crossovers),
      areaOf_(std::move(areaOf)),
      modelOf_(std::move(modelOf)),
      graphId_(graphId) {}

// Matches the row's main control alone, not its partners: a partner the user can also move needs a
// row of its own, or Changed will not find its field here. The first matching row wins.
const FieldRow* FieldBinder::FieldOf(int id) const {
    for (const FieldRow& field : fields_) {
        if (field.control == id) return &field;
    }
    return nullptr;
}

const CrossoverRow* FieldBinder::CrossoverOf(int id) const {
    for (const CrossoverRow& binding : crossovers_) {
        if (binding.list == id || binding.slider == id || binding.edit == id) return &binding;
    }
    return nullptr;
}

// The result is the stored number, before any division by scale; Shown does that. The mask applies
// to one-byte fields alone.
int FieldBinder::Read(const FieldRow& field) const {
    const ByteArea area = areaOf_(field.area);
    if (field.width == 2) return area.GetU16(field.offset);
    // The lowest set bit of the mask gives the shift: with mask 0x30 and byte 0xA5, the shift is 4
    // and (0xA5 & 0x30) >> 4 = 2.
    const int shift = std::countr_zero(static_cast<unsigned>(field.mask));
    return (area.Get(field.offset) & field.mask) >> shift;
}

void FieldBinder::Write(const FieldRow& field, int value) const {
    const ByteArea area = areaOf_(field.area);
    if (field.width == 2) {
        // The cast keeps the low 16 bits, so a value above 65535 wraps.
        area.SetU16(field.offset, static_cast<std::uint16_t>(value));
        return;
    }
    const int shift = std::countr_zero(static_cast<unsigned>(field.mask));
    const int kept = area.Get(field.offset) & ~field.mask;
    // Writing 3 with mask 0x30 into 0xA5 keeps 0x85 and gives 0xB5. A value too wide for the mask
    // loses its upper bits instead of spilling into neighbouring ones: 5 would be stored as 1.
    area.Set(field.offset, static_cast<std::uint8_t>(kept | ((value << shift) & field.mask)));
}

// A negative result means there is no value to write: the id has no such control, or the list has
// nothing selected. Buttons are left out because Changed works out their value from the stored
// byte.
int FieldBinder::ControlValue(int id) const {
    if (controls_.Slider(id)) return controls_.SliderValue(id);
    if (NumEdit* edit = controls_.Edit(id)) return edit->Value();
    if (QComboBox* list = controls_.List(id)) return list->currentIndex();
    return -1;
}

void FieldBinder::Show(int id, int value) const {
    // Lets callers pass partner and secondPartner without testing them first.
    if (id == 0) return;
    // A stored value beyond the control's range (a crossover from a file or
    // a processor) shows as that end of the range, in every control alike;
    // the image keeps it until the user moves the control.
    if (const ControlRow* row = controls_.Row(id); row && row->value.max > row->value.min)
        value = std::clamp(value, row->value.min, row->value.max);
    // The id's kind decides which of these lookups finds something; the others do nothing.
    if (controls_.Slider(id)) controls_.SetSliderValue(id, value);
    if (NumEdit* edit = controls_.Edit(id)) edit->SetValue(value);
    if (ValueLabel* label = controls_.Label(id)) label->SetValue(value);
    if (BitmapButton* button = controls_.Button(id)) button->SetChecked(value != 0);
    if (controls_.List(id)) controls_.SetListIndex(id, value);
}

// Null when the page gave no model function or no curve is available; callers must check.
EqFilter* FieldBinder::Filter(bool highPass) const {
    CurveModel* model = modelOf_ ? modelOf_() : nullptr;
    if (!model) return nullptr;
    return highPass ? model->GetHighPass() : model->GetLowPass();
}

// The result says whether the id is bound, not whether anything was written: a bound control
// without a usable value or filter still returns true. The field table is searched before the
// crossovers.
bool FieldBinder::Changed(int id) const {
    if (const FieldRow* field = FieldOf(id)) {
        // A button is a toggle: the click inverts the byte, and the button
        // shows what it wrote.
        const bool toggle = controls_.Button(id) != nullptr;
        // A stored 5 counts as on, so a click writes 0, and the next click writes 1.
        const int value = toggle ? (Read(*field) == 0 ? 1 : 0) : ControlValue(id);
        if (value < 0) return true;
        // The image gets the scaled number and the partners the control's own: at scale 20,
        // position 15 is stored as 300 and shown as 15.
        Write(*field, value * field->scale);
        if (toggle) Show(id, value);
        Show(field->partner, value);
        Show(field->secondPartner, value);
        return true;
    }
    const CrossoverRow* binding = CrossoverOf(id);
    if (!binding) return false;
    EqFilter* filter = Filter(binding->highPass);
    const int value = ControlValue(id);
    if (!filter || value < 0) return true;
    if (id == binding->list) {
        filter->SetSlope(value);
    } else {
        filter->SetCrossoverFreqIndex(value);
        // The other control is given the filter's own index, not the value just sent, so it shows
        // what the filter actually holds.
        Show(id == binding->slider ? binding->edit : binding->slider, filter->GetFreqIndex());
    }
    // A filter was found above, which took a model, so this relies on modelOf_ returning one again
    // without a further check.
    CurveModel* model = modelOf_();
    if (EqGraph* graph = Graph()) {
        graph->Redraw(binding->highPass ? model->HighPassIndex() : model->LowPassIndex(), false);
    }
    return true;
}

// A graph set through UseGraph takes precedence over the page's own; the result can be null, and
// Changed then skips the redraw.
EqGraph* FieldBinder::Graph() const {
    return graph_ ? graph_ : controls_.Graph(graphId_);
}

// Integer division drops any remainder: 310 at scale 20 shows as 15. The range is the main
// control's, so its partners start from the same limited number. The scale must not be zero.
int FieldBinder::Shown(const FieldRow& field) const {
    const int value = Read(field) / field.scale;
    const ControlRow* row = controls_.Row(field.control);
    if (!row || row->value.max <= row->value.min) return value;
    return std::clamp(value, row->value.min, row->value.max);
}

void FieldBinder::RefreshCrossover(const CrossoverRow& binding) const {
    EqFilter* filter = Filter(binding.highPass);
    if (!filter) return;
    const ByteArea record = filter->CrossoverRecord();
    // Without a valid record the three controls keep what they show.
    if (!record.valid()) return;
    // The slope byte is used directly as the list index, the counterpart of SetSlope in Changed.
    controls_.SetListIndex(binding.list, record.Get(layout::crossover::kSlope));
    const int freq = record.GetU16(layout::crossover::kFreq);
    Show(binding.slider, freq);
    Show(binding.edit, freq);
}

void FieldBinder::RefreshCrossover(bool highPass) const {
    for (const CrossoverRow& binding : crossovers_) {
        if (binding.highPass == highPass) RefreshCrossover(binding);
    }
}

void FieldBinder::RefreshCrossoverAt(int element) const {
    CurveModel* model = modelOf_ ? modelOf_() : nullptr;
    if (!model) return;
    if (element == model->HighPassIndex()) RefreshCrossover(true);
    if (element == model->LowPassIndex()) RefreshCrossover(false);
}

// Refresh calls this each time, so sliders that already have a display are passed over and an
// existing link stands.
void FieldBinder::LinkValueDisplays() const {
    // A slider's value is read by assistive tools from the label or edit
    // bound beside it, a label before an edit (a delay's label says both
    // units); either side of the pair may name the other.
    const auto display = [this](int id) -> QWidget* {
        if (id == 0) return nullptr;
        if (ValueLabel* label = controls_.Label(id)) return label;
        return controls_.Edit(id);
    };
    for (const FieldRow& field : fields_) {
        const int ids[] = {field.control, field.partner, field.secondPartner};
        BitmapSlider* slider = nullptr;
        // The slider may stand in any of the three places; the first one found is used.
        for (int id : ids)
            if (id != 0 && !slider) slider = controls_.Slider(id);
        if (!slider || slider->ValueDisplay()) continue;
        QWidget* label = nullptr;
        QWidget* edit = nullptr;
        for (int id : ids) {
            QWidget* shown = display(id);
            if (qobject_cast<ValueLabel*>(shown) && !label) label = shown;
            if (qobject_cast<NumEdit*>(shown) && !edit) edit = shown;
        }
        // The label wins whatever its place in the row: for an edit with a slider and a label as
        // partners, the slider is tied to the label.
        ControlAccessibility::ShowValueOf(label ? label : edit, slider);
    }
    // A crossover row names no label, so its edit is the display.
    for (const CrossoverRow& binding : crossovers_) {
        BitmapSlider* slider = controls_.Slider(binding.slider);
        if (slider && !slider->ValueDisplay())
            ControlAccessibility::ShowValueOf(controls_.Edit(binding.edit), slider);
    }
}

// Fields are loaded before crossovers. With no model the crossover rows are skipped one by one,
// while the plain fields still load.
void FieldBinder::Refresh() const {
    LinkValueDisplays();
    for (const FieldRow& field : fields_) {
        // A byte beyond the control's range (a file or the processor can
        // carry one) shows as the nearest end; the byte itself stays until
        // the user moves the control.
        const int value = Shown(field);
        Show(field.control, value);
        Show(field.partner, value);
        Show(field.secondPartner, value);
    }
    for (const CrossoverRow& binding : crossovers_) RefreshCrossover(binding);
}

}  // namespace orv
