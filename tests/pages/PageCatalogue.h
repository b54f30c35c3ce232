// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every page the main window shows, once: as a test makes it (the effects
// tab on the echo or the reverb, the output page on each of its channel
// groups) and with the tables its class and its child pages declare. The
// table, layout, out-of-range, keyboard and accessible-name tests loop over
// it or take their pages from it by name, so a new page is one line here.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "controls/BitmapButton.h"
#include "pages/OutputPage.h"
#include "pages/SystemPage.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/effects/ReverbPage.h"
#include "pages/kit/ControlRow.h"
#include "pages/kit/FieldRow.h"
#include "pages/kit/ControlTablePage.h"

namespace orv::test {

// The tables of one page class.
struct PageTables {
    const char* page;
    std::span<const ControlRow> controls;
    std::span<const FieldRow> fields;
    std::span<const CrossoverRow> crossovers;
    std::span<const BandRow> bands = {};
};

using MakePage = std::function<std::unique_ptr<ControlTablePage>(PageOwner&)>;

// A page's edit table run through PageFieldRunner.h: every control writes
// exactly its field, on every channel and block the page shows, and Refresh
// shows the image in every control. Each is defined beside the page's other
// tests, where its edit table is; PageFieldsTest runs them.
void MusicPageFields();
void MicPageFields();
void DynamicEqPageFields();
void EffectsPageFields();
void OutputPageFields();
void SystemPageFields();

struct CataloguedPage {
    const char* name;  // also the name of its pictures (ORV_PAGE_SHOTS)
    MakePage make;
    // The tables of the page and of the child pages it shows.
    std::vector<PageTables> tables;
    // Its edit table's run; pages of one class share it (the effects tab on
    // the echo or the reverb, the output page's groups).
    void (*fields)() = nullptr;
};

namespace catalogue {

inline PageTables MusicTables() {
    return {"music", MusicPage::ControlTable(), MusicPage::FieldTable(),
            MusicPage::CrossoverTable()};
}
inline PageTables MicTables() {
    return {"mic", MicPage::ControlTable(), MicPage::FieldTable(), MicPage::CrossoverTable()};
}
inline PageTables SystemTables() {
    return {"system", SystemPage::ControlTable(), SystemPage::FieldTable(), {}};
}
inline PageTables DynamicEqTables() {
    return {"dynamic EQ", DynamicEqPage::ControlTable(), DynamicEqPage::FieldTable(), {},
            DynamicEqPage::BandTable()};
}
inline PageTables EffectsTables() {
    return {"effects", EffectsPage::ControlTable(), {}, {}};
}
inline PageTables EchoTables() {
    return {"echo", EchoPage::ControlTable(), EchoPage::FieldTable(), EchoPage::CrossoverTable()};
}
inline PageTables ReverbTables() {
    return {"reverb", ReverbPage::ControlTable(), ReverbPage::FieldTable(),
            ReverbPage::CrossoverTable()};
}
inline PageTables OutputTables() {
    return {"output", OutputPage::ControlTable(), OutputPage::FieldTable(),
            OutputPage::CrossoverTable()};
}

template <class Page>
std::unique_ptr<ControlTablePage> Make(PageOwner& host) {
    return std::make_unique<Page>(host);
}

// The effects tab showing the reverb instead of the echo.
inline std::unique_ptr<ControlTablePage> EffectsOnReverb(PageOwner& host) {
    auto page = std::make_unique<EffectsPage>(host);
    page->Controls().Button(EffectsPage::kReverbButton)->click();
    return page;
}

inline MakePage OutputGroup(OutputPage::Group group) {
    return [group](PageOwner& host) -> std::unique_ptr<ControlTablePage> {
        auto page = std::make_unique<OutputPage>(host);
        page->SelectGroup(group);
        return page;
    };
}

}  // namespace catalogue

// In page order: music, mic, system, dynamic EQ, effects, output.
inline const std::vector<CataloguedPage>& Pages() {
    using namespace catalogue;
    using G = OutputPage::Group;
    static const std::vector<CataloguedPage> pages = {
        {"music", Make<MusicPage>, {MusicTables()}, MusicPageFields},
        {"mic", Make<MicPage>, {MicTables()}, MicPageFields},
        {"system", Make<SystemPage>, {SystemTables()}, SystemPageFields},
        {"dynamicEq", Make<DynamicEqPage>, {DynamicEqTables()}, DynamicEqPageFields},
        {"effects_echo", Make<EffectsPage>, {EffectsTables(), EchoTables()}, EffectsPageFields},
        {"effects_reverb", EffectsOnReverb, {EffectsTables(), ReverbTables()}, EffectsPageFields},
        {"outputMain", OutputGroup(G::Main), {OutputTables()}, OutputPageFields},
        {"outputCentre", OutputGroup(G::Centre), {OutputTables()}, OutputPageFields},
        {"outputSub", OutputGroup(G::Subwoofer), {OutputTables()}, OutputPageFields},
        {"outputRear", OutputGroup(G::Rear), {OutputTables()}, OutputPageFields},
        {"outputSurround", OutputGroup(G::Surround), {OutputTables()}, OutputPageFields},
    };
    return pages;
}

// The page of that name; the test fails on an unknown name.
inline const CataloguedPage& Page(std::string_view name) {
    for (const CataloguedPage& page : Pages())
        if (name == page.name) return page;
    ADD_FAILURE() << "no page " << name << " in the catalogue";
    return Pages().front();
}

// Each page class's tables once, in catalogue order.
inline std::vector<PageTables> EveryPagesTables() {
    std::vector<PageTables> all;
    for (const CataloguedPage& page : Pages())
        for (const PageTables& tables : page.tables) {
            bool seen = false;
            for (const PageTables& t : all) seen = seen || std::string_view(t.page) == tables.page;
            if (!seen) all.push_back(tables);
        }
    return all;
}

}  // namespace orv::test
