// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/TableCheck.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace orv {

namespace {

using Kinds = std::initializer_list<ControlKind>;

// Checks a page's tables from their rows alone. The Checker first records the kind of each control
// id; the field, crossover and band rows are then tested against that record, Bound catching an id
// used by two bindings and Expect an id that is absent or of the wrong kind. Both only append to
// one list, so a single run reports every problem it meets instead of stopping at the first.
const Kinds kWriters = {ControlKind::Slider, ControlKind::NumEdit, ControlKind::List,
                        ControlKind::Button};
const Kinds kShowers = {ControlKind::ValueLabel, ControlKind::NumEdit, ControlKind::Slider};

class Checker {
public:
    explicit Checker(std::span<const ControlRow> controls) {
        for (const ControlRow& row : controls) {
            // emplace keeps the first row of a repeated id, so later checks go by that row's kind.
            if (!kinds_.emplace(row.id, row.kind).second)
                problems_.push_back("control " + std::to_string(row.id) + " is in the table twice");
        }
    }

    // Adds at most one line per call: an absent id has no kind to test.
    void Expect(int id, Kinds allowed, const std::string& role) {
        const auto it = kinds_.find(id);
        if (it == kinds_.end()) {
            problems_.push_back(role + " " + std::to_string(id) + " is not in the control table");
        } else if (std::find(allowed.begin(), allowed.end(), it->second) == allowed.end()) {
            problems_.push_back(role + " " + std::to_string(id) + " is of a kind that cannot be " +
                                "bound there");
        }
    }
    // One record serves all three binding tables, so an id bound by a field row and again by a
    // band row is reported too.
    void Bound(int id) {
        if (bound_.emplace(id, true).second) return;
        problems_.push_back("control " + std::to_string(id) + " is bound twice");
    }

    // Callable only on an rvalue because it empties the list; hence the std::move in
    // TableProblems.
    std::vector<std::string> Problems() && { return std::move(problems_); }

private:
    std::map<int, ControlKind> kinds_;
    std::map<int, bool> bound_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> TableProblems(std::span<const ControlRow> controls,
                                       std::span<const FieldRow> fields,
                                       std::span<const CrossoverRow> crossovers,
                                       std::span<const BandRow> bands) {
    Checker check(controls);
    for (const FieldRow& field : fields) {
        check.Bound(field.control);
        check.Expect(field.control, kWriters, "bound control");
        // 0 means no partner. Partners skip Bound, so several fields may share one.
        if (field.partner != 0) check.Expect(field.partner, kShowers, "partner");
        if (field.secondPartner != 0) check.Expect(field.secondPartner, kShowers, "partner");
    }
    for (const CrossoverRow& c : crossovers) {
        for (const int id : {c.list, c.slider, c.edit}) check.Bound(id);
        check.Expect(c.list, {ControlKind::List}, "crossover list");
        check.Expect(c.slider, {ControlKind::Slider}, "crossover slider");
        check.Expect(c.edit, {ControlKind::NumEdit}, "crossover edit");
    }
    for (const BandRow& b : bands) {
        for (const int id : {b.type, b.freq, b.gainSlider, b.gainEdit, b.q}) check.Bound(id);
        check.Expect(b.type, {ControlKind::List}, "band type list");
        check.Expect(b.gainSlider, {ControlKind::Slider}, "band gain slider");
        for (const int id : {b.freq, b.gainEdit, b.q}) {
            check.Expect(id, {ControlKind::NumEdit}, "band edit");
        }
    }
    return std::move(check).Problems();
}

}  // namespace orv
