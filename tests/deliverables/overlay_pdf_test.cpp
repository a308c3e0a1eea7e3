/*
 * Writes overlays for small made-up plan sets and checks the PDF that comes out. Most tests build
 * a plan set and a TakeoffResult, pass both to overlayOf, turn the bytes into pages with readPdf,
 * and then look up texts, rectangles or circles by their page-space position. Index pages come
 * first in the output, so behind a one-page index the sheet with index p is pages[p + 1]. The page
 * label and kept-sheet tests read the bytes with qpdf instead. Expected coordinates are literal
 * numbers, so a change of layout has to be carried into them.
 */
#include "deliverables/overlay/overlay_pdf.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>

#include "deliverables/brand_assets.hpp"
#include "overlay_fixture.hpp"
#include "pdf_reading.hpp"

namespace tessary {
namespace {

using testing::boxAt;
using testing::conflictAt;
using testing::findText;
using testing::findTextContaining;
using testing::itemAt;
using testing::planSetPdf;
using testing::readPdf;
using testing::resultWithSheets;

// Leaves out the progress callback that writeOverlayPdf also accepts; the test that checks
// progress calls writeOverlayPdf itself.
std::vector<unsigned char> overlayOf(const std::vector<unsigned char>& planSet,
                                     const TakeoffResult& result) {
    return writeOverlayPdf(planSet, result, loadBrandAssets());
}

// Centre and radius are taken from the path operands as they stand, with no transformation matrix
// applied. `fill` is empty when no RGB fill operator came before the circle.
struct Circle {
    double cx, cy, r;
    std::vector<double> fill;
};

// Circles are the only paths drawn with four curves; each with the fill colour in force.
std::vector<Circle> circlesOf(const testing::PageRead& page) {
    std::vector<Circle> out;
    std::vector<double> fill;
    const auto& ops = page.ops;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // The colour is set before the path is built, so the last one seen is carried along until
        // a circle needs it.
        if (ops[i].op == pdf::Op::SetFillRGB) fill = ops[i].args;
        // The bound leaves room for the move and its four curves. The first curve alone is enough
        // to tell a circle from a path of straight edges.
        if (ops[i].op == pdf::Op::MoveTo && i + 4 < ops.size() &&
            ops[i + 1].op == pdf::Op::CurveTo) {
            // The path starts at the circle's rightmost point, (cx + r, cy). A start at (1001.5,
            // 808) with a first quarter ending at y = 816.5 gives r = 8.5 and cx = 993.
            const double x = ops[i].args[0], y = ops[i].args[1];
            const double top = ops[i + 1].args[5]; // end of the first quarter: (cx, cy + r)
            const double r = top - y;
            out.push_back({x - r, y, r, fill});
        }
    }
    return out;
}

// The operands of each rectangle are x, y, width and height, in drawing order. Rectangles from the
// sheet's own content would be listed too.
std::vector<std::vector<double>> rectanglesOf(const testing::PageRead& page) {
    std::vector<std::vector<double>> out;
    for (const pdf::Operation& op : page.ops)
        if (op.op == pdf::Op::Rectangle) out.push_back(op.args);
    return out;
}

// Compares the operands as written, so the same area drawn from another corner with a negative
// width or height does not match.
bool hasRect(const testing::PageRead& page, double x, double y, double w, double h) {
    for (const auto& r : rectanglesOf(page))
        if (std::fabs(r[0] - x) < 0.01 && std::fabs(r[1] - y) < 0.01 &&
            std::fabs(r[2] - w) < 0.01 && std::fabs(r[3] - h) < 0.01)
            return true;
    return false;
}

// The sheet counts lie on both sides of the first two page breaks: 26 rows fill one index page and
// 26 + 40 = 66 fill two. One sheet more adds an index page, which moves the overlay page number of
// each sheet by one.
TEST(OverlayPdf, IndexPagesComeFirstAndEveryPageNumberCountsThem) {
    struct Case {
        int sheets, indexPages;
    };
    for (const Case c : {Case{26, 1}, Case{27, 2}, Case{66, 2}, Case{67, 3}}) {
        SCOPED_TRACE(c.sheets);
        const TakeoffResult result = resultWithSheets(c.sheets);
        const auto pages = readPdf(overlayOf(planSetPdf(c.sheets), result));
        const int total = c.indexPages + c.sheets;
        ASSERT_EQ(int(pages.size()), total);
        for (int j = 0; j < c.indexPages; ++j)
            EXPECT_TRUE(findText(pages[std::size_t(j)],
                                 fmt::format("Overlay page {} of {}", j + 1, total)));
        EXPECT_TRUE(findText(pages[0], "Sheet index"));
        if (c.indexPages > 1) {
            EXPECT_TRUE(findText(pages[1], "Sheet index (continued)"));
        }
        // The first sheet follows the index pages, and its band and index row say so.
        const auto& firstSheet = pages[std::size_t(c.indexPages)];
        EXPECT_TRUE(findText(firstSheet, "ORIGINAL 1"));
        EXPECT_TRUE(
            findText(firstSheet, fmt::format("Overlay page {} of {}", c.indexPages + 1, total)));
        // The page number in the first row is a text of its own and is matched whole: 2 behind one
        // index page, 4 behind three.
        EXPECT_TRUE(findText(pages[0], fmt::format("{}", c.indexPages + 1)));
        EXPECT_TRUE(findText(pages.back(), fmt::format("Overlay page {} of {}", total, total)));
        // 26 rows on the first index page, 30 points apart from baseline 1194, and 40 on each
        // further one, 27 apart: a full continuation page ends at 141, its row rule clear of
        // the footer's rule at 120.
        const auto& lastIndex = pages[std::size_t(c.indexPages - 1)];
        const std::size_t lastOnPage =
            c.indexPages == 1 ? std::size_t(std::min(c.sheets, 26))
                              : std::size_t(std::min(c.sheets, 26 + 40 * (c.indexPages - 1)));
        const auto* lastRow = findText(lastIndex, fmt::format("S-{}", lastOnPage));
        ASSERT_TRUE(lastRow);
        // With 66 sheets the last index page holds rows 27 to 66; with 67 it holds row 67 alone.
        const std::size_t firstOnPage =
            c.indexPages == 1 ? 1 : 26 + 40 * std::size_t(c.indexPages - 2) + 1;
        const double pitch = c.indexPages == 1 ? 30 : 27;
        // For 26 sheets the last baseline is 1194 − 30 × 25 = 444, and for 66 it is 1194 − 27 × 39
        // = 141. For 27 and 67 the only row on the last index page stands at 1194.
        EXPECT_NEAR(lastRow->y, 1194 - pitch * double(lastOnPage - firstOnPage), 0.5);
        EXPECT_GT(lastRow->y - 10, 120);
        EXPECT_FALSE(findText(lastIndex, fmt::format("S-{}", lastOnPage + 1)));
    }
}

TEST(OverlayPdf, BandGoesUnderTheDisplayedSheetAndEveryTextReadsUpright) {
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        planset::PageSetup setup;
        setup.rotate = rotation;
        TakeoffResult result = resultWithSheets(1);
        result.items = {itemAt(1, "drainage", boxAt(result, 0, 1000, 800, 1002, 802))};
        result.conflicts = {
            conflictAt("C-01", "Rim reads two ways", {boxAt(result, 0, 1500, 700, 1560, 710)})};
        const auto pages = readPdf(overlayOf(planSetPdf({setup}), result));
        ASSERT_EQ(pages.size(), 2u);
        const auto& sheet = pages[1];

        // The view box grows by 76 points on the page side that is the displayed bottom.
        const pdf::PageGeometry g = sheet.geometry;
        // One row per rotation, as x0, y0, x1, y1. At 90 the page's right edge is displayed at the
        // bottom, so x1 grows from 2448 to 2524; at 180 it is the top edge that moves, and at 270
        // the left one.
        const double expected[4][4] = {
            {0, -76, 2448, 1584}, {0, 0, 2524, 1584}, {0, 0, 2448, 1660}, {-76, 0, 2448, 1584}};
        const auto& e = expected[rotation / 90];
        EXPECT_NEAR(g.x0, e[0], 0.01);
        EXPECT_NEAR(g.y0, e[1], 0.01);
        EXPECT_NEAR(g.x1, e[2], 0.01);
        EXPECT_NEAR(g.y1, e[3], 0.01);

        for (const char* text :
             {"Tessary overlay", "On this sheet", "Badges", "Overlay page 2 of 2",
              "Powered by Verdane", "S-1 · Sheet 1", "C-01", "1"}) {
            const auto* t = findText(sheet, text);
            ASSERT_TRUE(t) << text;
            // A page's rotation turns it clockwise for display, so text drawn counter-clockwise by
            // the same angle reads upright.
            EXPECT_EQ(t->angle, rotation) << text;
        }
        // The sheet's own text keeps the direction it was drawn in, so it is the one text left out
        // of this check.
        for (const auto& t : sheet.texts)
            if (t.str != "ORIGINAL 1") {
                EXPECT_EQ(t.angle, rotation) << t.str;
            }
        // Band texts lie in the band, outside the original sheet.
        const auto* band = findText(sheet, "Tessary overlay");
        // The side on which the band lies depends on the rotation, so the test asks only that the
        // text starts outside the original 2448 × 1584 area.
        const bool outside = band->x < 0 || band->x > 2448 || band->y < 0 || band->y > 1584;
        EXPECT_TRUE(outside) << band->x << ", " << band->y;
        EXPECT_TRUE(findText(sheet, "ORIGINAL 1"));
    }
}

TEST(OverlayPdf, ItemBoxesHaveMinimumSizesAndBadgesSitOnTheDisplayedTopLeftCorner) {
    // A 2 × 2 point text box at (1000, 800) gets a 16 × 14 box centred on it (u = 1).
    const double corners[4][2] = {{993, 808}, {993, 794}, {1009, 794}, {1009, 808}};
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        planset::PageSetup setup;
        setup.rotate = rotation;
        TakeoffResult result = resultWithSheets(1);
        result.items = {itemAt(7, "pipe", boxAt(result, 0, 1000, 800, 1002, 802))};
        const auto pages = readPdf(overlayOf(planSetPdf({setup}), result));
        // The rectangle is 16 wide and 14 high in page space at every rotation; only the corner
        // that carries the badge changes.
        EXPECT_TRUE(hasRect(pages[1], 993, 794, 16, 14));
        const auto circles = circlesOf(pages[1]);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_NEAR(circles[0].cx, corners[rotation / 90][0], 0.01);
        EXPECT_NEAR(circles[0].cy, corners[rotation / 90][1], 0.01);
        EXPECT_NEAR(circles[0].r, 8.5, 0.01);
    }
}

TEST(OverlayPdf, BadgesShowCountedAndVerifyItemsAndShrinkThreeDigitNumbers) {
    // A half-size sheet: u = 0.5.
    planset::PageSetup setup;
    setup.width = 1224;
    setup.height = 792;
    TakeoffResult result = resultWithSheets(1);
    result.items = {itemAt(5, "pipe", boxAt(result, 0, 100, 100, 140, 110)),
                    itemAt(123, "pipe", boxAt(result, 0, 300, 300, 340, 310), "VERIFY")};
    const auto pages = readPdf(overlayOf(planSetPdf({setup}), result));
    const auto circles = circlesOf(pages[1]);
    ASSERT_EQ(circles.size(), 2u);
    // Item 5 gets its category's colour and the VERIFY item gets white. Comparing by index also
    // relies on the badges being drawn in the order of the items.
    const std::vector<double> pipe = {0.1, 0.45, 0.62}, white = {1, 1, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(circles[0].fill.at(i), pipe[i], 1e-6);
        EXPECT_NEAR(circles[1].fill.at(i), white[i], 1e-6);
    }
    // The radius follows the unit: 8.5 × 0.5 = 4.25.
    EXPECT_NEAR(circles[0].r, 4.25, 0.01);
    const auto* two = findText(pages[1], "5");
    const auto* three = findText(pages[1], "123");
    ASSERT_TRUE(two && three);
    EXPECT_NEAR(two->size, 8.5 * 0.5, 0.01);
    // Three digits are set at 7u = 3.5 instead of the 8.5u = 4.25 used for the single digit.
    EXPECT_NEAR(three->size, 7 * 0.5, 0.01);
    // Larger boxes keep their size plus 4u on each side.
    EXPECT_TRUE(hasRect(pages[1], 98, 98, 44, 14));
}

// Legend entries run down a column three at a time, categories before conflicts, with columns
// starting at x = 393 and 563. The sheet is not rotated and starts at x = 0, so view x and page x
// are the same number here.
TEST(OverlayPdf, SheetLegendFillsColumnsOfThreeAndPushesTheBadgeKeyRight) {
    struct Case {
        std::vector<std::string> categories;
        bool conflicts;
        std::vector<std::pair<std::string, double>> expected; // text, view x
        double badgesX;
    };
    // Four categories and the conflicts make five entries, so the fourth and fifth stand in the
    // second column and the badge key stays at 760. A fifth category moves the key to 900.
    const std::vector<Case> cases = {
        {{}, false, {{"Nothing counted on this sheet", 393}}, 760},
        {{"drainage", "pipe", "water", "sewer"},
         true,
         {{"Drainage structures — 2 items", 393},
          {"Sanitary sewer — 1 item", 563},
          {"Conflicts — C-01, C-02", 563}},
         760},
        {{"drainage", "pipe", "water", "sewer", "curb"},
         true,
         {{"Curb & gutter — 1 item", 563}},
         900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0].first);
        TakeoffResult result = resultWithSheets(1);
        int n = 1;
        for (const std::string& category : c.categories) {
            // Each category gets a number of its own and a box 100 points further right, so no two
            // of these boxes overlap.
            result.items.push_back(
                itemAt(n, category, boxAt(result, 0, 100.0 * n, 900, 100.0 * n + 30, 910)));
            ++n;
        }
        if (!c.categories.empty()) {
            // Another number of the first category and a second location of the same number.
            result.items.push_back(
                itemAt(n, c.categories[0], boxAt(result, 0, 100, 500, 130, 510)));
            // Items are counted by number and not by box: the first category ends up with three
            // boxes under two numbers and still reads "2 items".
            result.items.back().locs.push_back(boxAt(result, 0, 200, 500, 230, 510));
        }
        // The last conflict has no location on the sheet, so the legend is expected to list C-01
        // and C-02 alone.
        if (c.conflicts)
            result.conflicts = {conflictAt("C-01", "A", {boxAt(result, 0, 900, 300, 950, 310)}),
                                conflictAt("C-02", "B", {boxAt(result, 0, 900, 400, 950, 410)}),
                                conflictAt("C-01b", "elsewhere", {})};
        const auto pages = readPdf(overlayOf(planSetPdf(1), result));
        for (const auto& [text, x] : c.expected) {
            const auto* t = findText(pages[1], text);
            ASSERT_TRUE(t) << text;
            EXPECT_NEAR(t->x, x, 0.01) << text;
        }
        const auto* badges = findText(pages[1], "Badges");
        ASSERT_TRUE(badges);
        EXPECT_NEAR(badges->x, c.badgesX, 0.01);
    }
}

TEST(OverlayPdf, IndexListsSheetsLegendConflictsAndNotesInPlainText) {
    TakeoffResult result = resultWithSheets(3);
    // The curly quotes in the name are expected back as straight ones.
    result.planSet.name = "Riverside \u2018North\u2019 \u201cPhase 2\u201d";
    result.sheets[1].title = "Drain \u6392\u6c34 \U0001F600\x07Plan";
    result.sheets[2].title = "";
    // With an empty title, the row of this raster sheet shows "Scanned sheet" in its place.
    result.sheets[2].kind = "raster";
    result.items = {itemAt(1, "drainage", boxAt(result, 0, 100, 100, 120, 110)),
                    itemAt(2, "drainage", boxAt(result, 0, 200, 100, 220, 110))};
    // All thirty conflicts lie on the second sheet, which is too many both for the index's
    // conflict list and for that sheet's own row.
    for (int i = 1; i <= 30; ++i)
        result.conflicts.push_back(conflictAt(fmt::format("C-{:02}", i),
                                              fmt::format("Rim of MH-{} reads two ways", i),
                                              {boxAt(result, 1, 100, 100, 120, 110)}));
    CategoryTotal total;
    total.category = "drainage";
    total.label = "Drainage structures";
    total.display = "2 EA";
    // A verify count above zero is appended to the display text, giving "2 EA · 1 to verify".
    total.verify = 1;
    total.empty = false;
    result.totals = {total};
    result.notes = {"1 sheet is scanned images (Page 3): text on it cannot be read."};

    const auto bytes = overlayOf(planSetPdf(3), result);
    const auto pages = readPdf(bytes);
    const auto& index = pages[0];
    EXPECT_TRUE(findText(index, "Overlay — Riverside 'North' \"Phase 2\""));
    EXPECT_TRUE(findText(index, "Drain ?? ??Plan"));
    EXPECT_TRUE(findText(index, "Scanned sheet"));
    // The second alternative stops before the date, so the line is accepted however the date and
    // time are printed.
    EXPECT_TRUE(
        findText(
            index,
            "3 sheets · 2 items numbered · 30 conflicts · read in 4.2 s · Dec 14, 2026, 7:44 AM") ||
        findTextContaining(index, "3 sheets · 2 items numbered · 30 conflicts · read in 4.2 s"));
    EXPECT_TRUE(findText(index, "2 EA · 1 to verify"));
    EXPECT_TRUE(findText(index, "Conflicts (30)"));
    // The list starts at baseline 1090 and each entry takes 32 points: 27 fit above 240.
    EXPECT_TRUE(findText(index, "Rim of MH-27 reads two ways"));
    // Entry 27 has its baseline at 1090 − 26 × 32 = 258; entry 28 would be at 226, below the limit
    // of 240. That leaves 30 − 27 = 3 for the closing line.
    EXPECT_FALSE(findText(index, "Rim of MH-28 reads two ways"));
    EXPECT_TRUE(findText(index, "…and 3 more in Discrepancies.md"));
    EXPECT_TRUE(findText(index, "1 sheet is scanned images (Page 3): text on it cannot be read."));
    // Sheet S-2 has every conflict: the list is cut to its column.
    const auto* conflicts = findTextContaining(index, "C-01, C-02");
    ASSERT_TRUE(conflicts);
    EXPECT_NE(conflicts->str.find("…"), std::string::npos);

    // Every text is real, searchable text to other readers too.
    const std::string text = testing::runOnPdf("pdftotext -f 1 -l 1 -raw", bytes, nullptr, "-");
    for (const char* expected :
         {"Sheet index", "Riverside 'North' \"Phase 2\"", "Rim of MH-12 reads two ways",
          "Scanned sheet", "Draft count for estimator review", "Powered by Verdane"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// A title block read two ways shows its doubt at the end of the sheet's index row; a value read
// from the title block where the index found none does not.
TEST(OverlayPdf, IndexRowsShowATitleBlockThatReadsOtherwise) {
    TakeoffResult result = resultWithSheets(2);
    result.sheets[0].title = "OWNER NAME 12 MAIN STREET FLOOR PLAN";
    // The flag decides what the index shows: a note marked true appears after "VERIFY: ", and one
    // marked false stays off the row.
    result.sheets[0].notes = {{"Sheet number read from the title block's DWG NO. field", false},
                              {"Title block reads FLOOR PLAN", true}};
    result.sheets[1].notes = {{"Sheet title read from the title block's TITLE field", false}};
    const auto index = readPdf(overlayOf(planSetPdf(2), result))[0];
    const auto* doubt = findText(index, "VERIFY: Title block reads FLOOR PLAN");
    const auto* title = findText(index, "OWNER NAME 12 MAIN STREET FLOOR PLAN");
    ASSERT_TRUE(doubt);
    ASSERT_TRUE(title);
    EXPECT_NEAR(doubt->y, title->y, 0.01);
    EXPECT_GT(doubt->x, title->x);
    // Both unflagged notes contain this wording and the flagged one does not, so a single search
    // covers the two rows.
    EXPECT_FALSE(findTextContaining(index, "read from the title block"));
}

// The overlay's page label ranges as qpdf reads them: (first page index, label dictionary).
std::vector<std::pair<int, nlohmann::json>> labelRanges(const std::vector<unsigned char>& pdf) {
    // runOnPdf mixes standard error into its result, so a warning printed by qpdf would make the
    // parse throw and the test fail.
    const auto json =
        nlohmann::json::parse(testing::runOnPdf("qpdf --json --json-key=pagelabels", pdf));
    std::vector<std::pair<int, nlohmann::json>> ranges;
    for (const auto& entry : json.at("pagelabels"))
        ranges.emplace_back(entry.at("index").get<int>(), entry.at("label"));
    return ranges;
}

TEST(OverlayPdf, APlanSetsOwnPageLabelsMovePastIndexPagesLabelledIndex) {
    // In qpdf's JSON a text string starts with "u:" and a name with a slash.
    const nlohmann::json index = {{"/P", "u:Index "}, {"/S", "/D"}, {"/St", 1}};
    struct Case {
        int sheets;
        std::string nums; // the plan set's /Nums, empty for none
        std::vector<std::pair<int, nlohmann::json>> expected;
    };
    // Each range moves by the number of index pages: 28 sheets need two, so ranges that started at
    // 0 and 2 start at 2 and 4. /St is expected as 1 where the plan set leaves it out. A plan set
    // without labels gets none, not even for its index page.
    const Case cases[] = {
        {3, "0 << /S /D /P (C-) >>", {{0, index}, {1, {{"/P", "u:C-"}, {"/S", "/D"}, {"/St", 1}}}}},
        // Two index pages; roman front matter, then sheets numbered from 5.
        {28,
         "0 << /S /r >> 2 << /S /D /P (C-) /St 5 >>",
         {{0, index},
          {2, {{"/S", "/r"}, {"/St", 1}}},
          {4, {{"/P", "u:C-"}, {"/S", "/D"}, {"/St", 5}}}}},
        {3, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nums);
        planset::PdfBuilder builder;
        for (int i = 0; i < c.sheets; ++i)
            builder.addPage().text(40, 40, 20, fmt::format("ORIGINAL {}", i + 1));
        builder.setPageLabels(c.nums);
        const auto bytes = overlayOf(builder.build(), resultWithSheets(c.sheets));
        EXPECT_EQ(labelRanges(bytes), c.expected);
    }
}

// Gives the plan set document information of its own, so that the test can tell kept entries from
// replaced ones. qpdf reads from the caller's memory, so `pdf` has to stay alive as long as `q`.
std::vector<unsigned char> withInformation(const std::vector<unsigned char>& pdf) {
    QPDF q;
    q.processMemoryFile("fixture", reinterpret_cast<const char*>(pdf.data()), pdf.size());
    QPDFObjectHandle info = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString("Osprey Bend Civil"));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString("D:20260101120000Z"));
    info.replaceKey("/Title", QPDFObjectHandle::newString("Lakeside"));
    q.getTrailer().replaceKey("/Info", info);
    QPDFWriter w(q);
    // The memory target has to be chosen before write(), and the buffer can be fetched only after
    // it.
    w.setOutputMemory();
    w.write();
    auto buffer = w.getBufferSharedPointer();
    // Copies the bytes out, because the buffer is freed with its last shared pointer.
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

TEST(OverlayPdf, KeepsTheSheetsAndTheirInformationAndPassesQpdfCheck) {
    const auto planSet = withInformation(planSetPdf(2));
    TakeoffResult result = resultWithSheets(2);
    result.items = {itemAt(1, "trees", boxAt(result, 1, 300, 300, 320, 310))};
    std::vector<std::pair<int, int>> calls;
    const auto bytes =
        writeOverlayPdf(planSet, result, loadBrandAssets(),
                        [&](int page, int pages) { calls.emplace_back(page, pages); });
    // Progress counts the plan sheets alone: two calls out of two, although the output has three
    // pages.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    int status = -1;
    const std::string check = testing::runOnPdf("qpdf --check", bytes, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;

    QPDF before, after;
    before.processMemoryFile("before", reinterpret_cast<const char*>(planSet.data()),
                             planSet.size());
    after.processMemoryFile("after", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFObjectHandle info = after.getTrailer().getKey("/Info");
    // The author and creation date come through from the plan set, while its title "Lakeside" is
    // replaced by the overlay's.
    EXPECT_EQ(info.getKey("/Author").getUTF8Value(), "Osprey Bend Civil");
    EXPECT_EQ(info.getKey("/CreationDate").getUTF8Value(), "D:20260101120000Z");
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Overlay — Harbor Plaza");
    EXPECT_EQ(info.getKey("/Subject").getUTF8Value(), "Tessary overlay · 1 items · 0 conflicts");
    EXPECT_EQ(info.getKey("/Creator").getUTF8Value(), "Tessary · Powered by Verdane");
    EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Tessary 1.0.0");
    // The expected date is a constant, so it must not depend on the time at which the test runs.
    EXPECT_EQ(info.getKey("/ModDate").getUTF8Value(), "D:20261214074405Z");

    // Each sheet's own content stream is still there, byte for byte, ahead of the marks.
    const auto beforePages = QPDFPageDocumentHelper(before).getAllPages();
    const auto afterPages = QPDFPageDocumentHelper(after).getAllPages();
    ASSERT_EQ(afterPages.size(), 3u);
    for (std::size_t p = 0; p < 2; ++p) {
        // The const_cast is needed because getPageContents is not a const method and the pages are
        // held in const vectors. The index p + 1 skips the single index page.
        auto original = const_cast<QPDFPageObjectHelper&>(beforePages[p]).getPageContents();
        auto marked = const_cast<QPDFPageObjectHelper&>(afterPages[p + 1]).getPageContents();
        ASSERT_EQ(original.size(), 1u);
        // The overlay puts one stream before the sheet's own and one after it, which leaves the
        // original in the middle, at index 1.
        ASSERT_EQ(marked.size(), 3u);
        // Both streams are decoded first, so a difference in compression alone does not count as a
        // change.
        EXPECT_EQ(marked[1].getStreamData(qpdf_dl_all)->getSize(),
                  original[0].getStreamData(qpdf_dl_all)->getSize());
        auto a = original[0].getStreamData(qpdf_dl_all), b = marked[1].getStreamData(qpdf_dl_all);
        EXPECT_TRUE(std::equal(a->getBuffer(), a->getBuffer() + a->getSize(), b->getBuffer()));
    }
}

} // namespace
} // namespace tessary
