// SPDX-License-Identifier: GPL-3.0-or-later
// Every page of the catalogue (tests/pages/PageCatalogue.h) through its edit
// table: each control writes exactly its field and nothing else, on every
// channel, block, group and scene the page shows, pages never send, and
// Refresh shows the image in every control. The edit tables stand beside
// each page's other tests; pages of one class share one run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/PageCatalogue.h"

namespace orv {
namespace {

// The catalogue's pages, one per edit table.
std::vector<const test::CataloguedPage*> PagesWithFields() {
    std::vector<const test::CataloguedPage*> pages;
    for (const test::CataloguedPage& page : test::Pages()) {
        bool seen = false;
        for (const test::CataloguedPage* p : pages) seen = seen || p->fields == page.fields;
        if (page.fields && !seen) pages.push_back(&page);
    }
    return pages;
}

class PageFieldsTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PageFieldsTest, EveryControlWritesExactlyItsFieldAndRefreshShowsIt) {
    PagesWithFields()[GetParam()]->fields();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFieldsTest,
                         ::testing::Range(std::size_t{0}, PagesWithFields().size()),
                         [](const auto& info) {
                             return std::string(PagesWithFields()[info.param]->name);
                         });

}  // namespace
}  // namespace orv
