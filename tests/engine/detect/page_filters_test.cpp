#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "detect/page_filters.hpp"
#include "detect/y_index.hpp"
#include "plan_fixture.hpp"

namespace tessary {
namespace {

using fixture::PageBuilder;

TEST(PageFilters, LegendBoxReachesFromItsCaption) {
    // Caption box top-left at (100, 1008.5): the legend spans x 88..530 and, down the sheet
    // from its top edge, 715.5..1139.5 (page y 1012.5 down to 588.5).
    struct Case {
        double x, y; // line origin; a one-character line of size 10 has its centre 2.75 right
                     // and 3.15 above the origin
        bool inside;
    };
    const Case cases[] = {
        {200, 700, true},          {88 - 2.75, 700, true},     // on the left edge
        {87 - 2.75, 700, false},   {530 - 2.75, 700, true},    // on the right edge
        {531 - 2.75, 700, false},  {200, 588.5 - 3.15, true},  // on the bottom edge
        {200, 587 - 3.15, false},  {200, 1012.5 - 3.15, true}, // a hair above the caption's top
        {200, 1014 - 3.15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        PageModel page = PageBuilder(0).line("SITE LEGEND:", 100, 1000).line("X", c.x, c.y).build();
        PageFilters filters({page});
        EXPECT_EQ(filters.inLegend(page, page.lines[1]), c.inside);
    }
}

TEST(PageFilters, LegendCaptions) {
    const std::pair<const char*, bool> cases[] = {
        {"LEGEND", true},     {"Site Legend:", true},       {"SHEET KEY", true},
        {"KEY NOTES", false}, {"LEGEND OF SYMBOLS", false},
    };
    for (const auto& [caption, opens] : cases) {
        PageModel page = PageBuilder(0).line(caption, 100, 1000).line("X", 200, 900).build();
        EXPECT_EQ(PageFilters({page}).inLegend(page, page.lines[1]), opens) << caption;
    }
}

TEST(PageFilters, TitleBandIsTheRightTenthAsDisplayed) {
    // Upright 2592 wide: the band starts right of 2332.8. Turned 90 degrees the displayed width
    // is the page's height, 1728, and displayed x runs along page y.
    PageModel upright =
        PageBuilder(0).line("X", 2330 - 2.75, 500).line("X", 2334 - 2.75, 500).build();
    PageFilters uprightFilters({upright});
    EXPECT_FALSE(uprightFilters.inTitleBand(upright, upright.lines[0]));
    EXPECT_TRUE(uprightFilters.inTitleBand(upright, upright.lines[1]));

    PageModel turned =
        PageBuilder(0, 2592, 1728, 90).line("X", 500, 1560).line("X", 500, 1550).build();
    PageFilters turnedFilters({turned});
    EXPECT_TRUE(turnedFilters.inTitleBand(turned, turned.lines[0]));
    EXPECT_FALSE(turnedFilters.inTitleBand(turned, turned.lines[1]));
}

TEST(PageFilters, BoilerplateIsTheSameTextAtTheSameSpotOnThreePages) {
    std::vector<PageModel> pages;
    for (int p = 0; p < 3; ++p)
        pages.push_back(PageBuilder(p)
                            .line("DRAWN BY: JRS", 2000 + 0.5 * p, 100) // rounds to one spot
                            .line("PROJECT 12", 2000, 200 + 3 * p)      // moves across spots
                            .line(p < 2 ? "REV 1" : "REV 2", 2000, 300)
                            .build());
    PageFilters filters(pages);
    EXPECT_TRUE(filters.boiler(pages[2].lines[0]));
    EXPECT_FALSE(filters.boiler(pages[2].lines[1]));
    EXPECT_FALSE(filters.boiler(pages[0].lines[2]));
    const TextLine copied = pages[2].lines[0], movedCopy = pages[2].lines[1];
    EXPECT_TRUE(filters.boiler(copied)) << "a copy is judged by its spot";
    EXPECT_FALSE(filters.boiler(movedCopy));

    // The same text twice on one page counts one page.
    std::vector<PageModel> twoPages = {
        PageBuilder(0).line("NOTE", 10, 10).line("NOTE", 10, 10).build(),
        PageBuilder(1).line("NOTE", 10, 10).build()};
    EXPECT_FALSE(PageFilters(twoPages).boiler(twoPages[0].lines[0]));
}

TEST(YIndex, GivesWhatThePlainScanGivesInEntryOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-50, 1050);
    std::vector<double> ys;
    for (int i = 0; i < 2000; ++i)
        ys.push_back(i % 7 == 0 ? std::round(position(random)) : position(random));
    ys.push_back(std::nan(""));
    YIndex index(ys);
    for (int q = 0; q < 500; ++q) {
        // Whole-number bands whose edges land exactly on some entries.
        double lo = std::round(position(random)), hi = lo + std::round(position(random) / 20);
        auto inBand = [&](int i) {
            double y = ys[static_cast<std::size_t>(i)];
            return y >= lo && y <= hi && i % 3 != 0;
        };
        std::vector<int> scan;
        for (std::size_t i = 0; i < ys.size(); ++i)
            if (inBand(static_cast<int>(i))) scan.push_back(static_cast<int>(i));
        ASSERT_EQ(index.between(lo, hi, inBand), scan) << "band " << lo << ".." << hi;
    }
    EXPECT_TRUE(index.between(std::nan(""), 10, [](int) { return true; }).empty());
}

} // namespace
} // namespace tessary
