// SPDX-License-Identifier: GPL-3.0-or-later
// Every page's tables are sound: no control id twice, every bound control,
// partner and crossover control in the control table and of a kind that can
// take its part. And the check itself finds each of those faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/PageCatalogue.h"
#include "pages/kit/TableCheck.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::PageTables;

TEST(PageTablesTest, EveryPagesTablesAreSound) {
    const std::vector<PageTables> pages = test::EveryPagesTables();
    for (const PageTables& p : pages) {
        SCOPED_TRACE(p.page);
        EXPECT_FALSE(p.controls.empty());
        EXPECT_THAT(TableProblems(p.controls, p.fields, p.crossovers, p.bands), IsEmpty());
    }
}

TEST(PageTablesTest, TheCheckNamesEachFault) {
    using namespace row;
    constexpr ControlRow controls[] = {
        Slider(10, {0, 0}, {0, 10}),       Label(11, {0, 12}, {0, 10}),
        Left(12, {0, 24}, {nullptr, "x"}), Slider(13, {0, 36}, {0, 10}),
        List(14, {0, 48}, nullptr),        Edit(15, {0, 60}, {0, 10}),
        Label(11, {40, 12}, {0, 10}),
    };
    constexpr FieldRow fields[] = {
        bind::Byte(10, 11, 0, 0),  // sound
        bind::Byte(13, 12, 0, 1),  // a caption cannot show the value
        bind::Byte(13, 0, 0, 2),   // bound twice
        bind::Byte(20, 0, 0, 3),   // no such control
        bind::Byte(12, 0, 0, 4),   // a caption writes nothing
    };
    constexpr CrossoverRow crossovers[] = {{true, 14, 15, 10}};
    EXPECT_THAT(
        TableProblems(controls, fields, crossovers),
        ElementsAre("control 11 is in the table twice",
                    "partner 12 is of a kind that cannot be bound there",
                    "control 13 is bound twice", "bound control 20 is not in the control table",
                    "bound control 12 is of a kind that cannot be bound there",
                    "control 10 is bound twice",
                    "crossover slider 15 is of a kind that cannot be bound there",
                    "crossover edit 10 is of a kind that cannot be bound there"));
}

TEST(PageTablesTest, TheCheckNamesTheFaultsOfABandsControls) {
    using namespace row;
    constexpr ControlRow controls[] = {
        List(1, {0, 0}, nullptr),  Edit(2, {0, 12}, {0, 10}),  Slider(3, {0, 24}, {0, 10}),
        Edit(4, {0, 36}, {0, 10}), Label(5, {0, 48}, {0, 10}),
    };
    constexpr FieldRow fields[] = {bind::Byte(3, 0, 0, 0)};
    // The gain slider also in the binding table, a label as the Q edit.
    constexpr BandRow bands[] = {{0, 1, 2, 3, 4, 5}};
    EXPECT_THAT(TableProblems(controls, fields, {}, bands),
                ElementsAre("control 3 is bound twice",
                            "band edit 5 is of a kind that cannot be bound there"));
}

}  // namespace
}  // namespace orv
