/*
 * Checks the short texts used for the summary, then writes summary PDFs from small results and
 * reads them back. Page text is looked up through the helpers of pdf_reading, colours through the
 * decoded page content, and validity and document properties through qpdf. Several tests write the
 * PDF twice with one change in the result between, so that a difference on the page can be tied to
 * that change. Where the printed date is checked, a LocalZone is set first, because the date
 * depends on the time zone.
 */
#include "deliverables/summary/summary_pdf.hpp"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <regex>

#include "deliverables/brand_assets.hpp"
#include "deliverables/pdfkit/font_metrics.hpp"
#include "deliverables/pdfkit/text_aids.hpp"
#include "deliverables/summary/summary_texts.hpp"
#include "local_zone.hpp"
#include "overlay_fixture.hpp"
#include "pdf_reading.hpp"

namespace tessary {
namespace {

using testing::findText;

TEST(SummaryTexts, NumbersElapsedTimeAndTheDeliveryLine) {
    // Rounds to the nearest second before choosing a form: 499 stays "<1s", 500 becomes "1s", and
    // 59600 becomes 60 s, so "1m00s". Seconds after minutes take two digits, and there are no
    // hours: 3725 s is 62 * 60 + 5.
    const std::pair<int64_t, const char*> elapsed[] = {
        {400, "<1s"},     {499, "<1s"},      {500, "1s"},        {59400, "59s"},
        {59600, "1m00s"}, {125000, "2m05s"}, {3725000, "62m05s"}};
    for (const auto& [ms, text] : elapsed)
        EXPECT_EQ(formatElapsedShort(ms), text) << ms;

    // At most two decimals, without trailing zeros. The double nearest to 2.675 lies slightly
    // below it, so rounding its exact binary value would give 2.67; the expected 2.68 rounds the
    // decimal number as written.
    const std::pair<double, const char*> numbers[] = {
        {1234, "1,234"}, {0.3333, "0.33"}, {1234.5, "1,234.5"},
        {2.675, "2.68"}, {0, "0"},         {-1234567.891, "-1,234,567.89"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(formatNumber(value), text) << value;

    // The word after a count is singular for 1 only, so 0 reads "0 conflicts". The colour at the
    // end follows truth.ok.
    TakeoffResult r = testing::resultWithSheets(12);
    r.items = {testing::itemAt(1, "pipe", Location{})};
    EXPECT_EQ(formatDeliverySummary("Harbor Plaza", r, 125000),
              "Harbor Plaza: 12 sheets, 1 item, 0 conflicts, 2m05s, truth panel GREEN");
    r = testing::resultWithSheets(1);
    r.items = {testing::itemAt(1, "pipe", Location{})};
    r.conflicts = {testing::conflictAt("C-01", "x", {})};
    r.truth.ok = false;
    EXPECT_EQ(formatDeliverySummary("Lot F", r, 400),
              "Lot F: 1 sheet, 1 item, 1 conflict, <1s, truth panel AMBER");
}

// Joins the decoded content streams of the pages in page order, so that drawing operators can be
// searched as text. The streams are compressed or not as the writer chose; qpdf_dl_all undoes the
// filters qpdf can decode.
std::string pageContent(const std::vector<unsigned char>& bytes) {
    QPDF q;
    q.processMemoryFile("summary", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string content;
    for (auto& page : QPDFPageDocumentHelper(q).getAllPages())
        for (auto& stream : page.getPageContents()) {
            auto data = stream.getStreamData(qpdf_dl_all);
            content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
    return content;
}

// The headline figures in the conflict colour (text at 26 points right after that colour).
bool hasFlagFigure(const std::vector<unsigned char>& bytes) {
    // Matches the fill colour set by rg, directly followed by a text block that selects a font at
    // 26 points. Any operator between the two breaks the match, so a change in the drawing order
    // shows up here.
    return std::regex_search(pageContent(bytes),
                             std::regex("0\\.478 0\\.361 0\\.102 rg\\nBT\\n/TsF\\d+ 26 Tf"));
}

TEST(SummaryPdf, HeadingFiguresAndSectionsFollowTheResult) {
    testing::LocalZone zone("America/New_York");
    TakeoffResult r = testing::resultWithSheets(1);
    r.planSet.name =
        "Harbor Plaza Phase Two Retail Center and Structured Parking with Offsite Utility "
        "Improvements, Roadway Widening, Signal Modifications and Stormwater Pond Expansion";
    for (int i = 1; i <= 12; ++i) {
        r.items.push_back(testing::itemAt(i, "pipe", Location{}, i == 2 ? "VERIFY" : "OK"));
        // Items 4, 8 and 12 are counted each, which leaves exactly nine LF items, 1 to 3, 5 to 7
        // and 9 to 11. Item 2 has the quantity 1234 + 0.2 and the status to verify, hence "1,234.2
        // LF · verify" below.
        r.items.back().unit = i % 4 == 0 ? "EA" : "LF";
        r.items.back().quantity = 1234 + i / 10.0;
    }
    r.conflicts = {
        testing::conflictAt("C-01", "Rim of MH-3 reads 112.40 on C2.0 but 112.04 on C3.0", {})};
    for (int i = 1; i <= 14; ++i)
        r.areas.push_back({fmt::format("Area {}", i), 1000.0 * i, "SF", Location{}});

    const auto bytes = writeSummaryPdf(r, loadBrandAssets(), 125000);
    const auto pages = testing::readPdf(bytes);
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];

    const pdfkit::FontMetrics serif(loadBrandAssets().serif);
    const auto nameLines = pdfkit::wrapText(serif, r.planSet.name, 18, 504);
    // Makes sure that the name really needs a third line; otherwise the check that this line is
    // missing would have nothing to look for.
    ASSERT_GE(nameLines.size(), 3u);
    EXPECT_TRUE(findText(page, nameLines[0]));
    EXPECT_TRUE(findText(page, nameLines[1]));
    EXPECT_FALSE(testing::findTextContaining(page, nameLines[2]));
    EXPECT_TRUE(findText(page, "1 sheets · December 14, 2026"));

    EXPECT_TRUE(findText(page, "conflict found"));
    EXPECT_TRUE(hasFlagFigure(bytes));
    EXPECT_TRUE(findText(page, "2 min 5 s"));
    EXPECT_TRUE(findText(page, "rows to verify"));

    // The first nine items that are not counted each; numbers in US form.
    EXPECT_TRUE(findText(page, "Stated quantities"));
    EXPECT_TRUE(findText(page, "1,234.2 LF · verify"));
    EXPECT_TRUE(findText(page, "Item 11"));
    EXPECT_FALSE(findText(page, "Item 12"));
    EXPECT_FALSE(findText(page, "Item 4"));
    // Twelve areas at most.
    EXPECT_TRUE(findText(page, "Area 12"));
    EXPECT_FALSE(findText(page, "Area 13"));
    EXPECT_TRUE(findText(page, "12,000 SF"));

    EXPECT_TRUE(findText(page, "Rim of MH-3 reads 112.40 on C2.0 but 112.04 on C3.0"));
    EXPECT_TRUE(findText(page, "Powered by Verdane"));

    // Starts at -1 so that a command that never reports a status can't pass as a success. Warnings
    // fail the test too, even with status 0.
    int status = -1;
    const std::string check = testing::runOnPdf("qpdf --check", bytes, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    // A second reader confirms that the text can be extracted from the file, not only found by the
    // test helpers.
    const std::string text = testing::runOnPdf("pdftotext -raw", bytes, nullptr, "-");
    for (const char* expected :
         {"Plan set summary", "Quantities by category", "Site data from the plans",
          "Deliverables: Overlay.pdf · Schedule.xlsx"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    QPDF q;
    q.processMemoryFile("summary", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFObjectHandle info = q.getTrailer().getKey("/Info");
    // The title keeps the full name, although the page shows just two lines of it.
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Summary — " + r.planSet.name);
    EXPECT_EQ(info.getKey("/Creator").getUTF8Value(), "Tessary · Powered by Verdane");
    EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Tessary 1.0.0");
    EXPECT_FALSE(info.hasKey("/Subject"));
    EXPECT_TRUE(info.hasKey("/CreationDate"));
}

TEST(SummaryPdf, TitleBlocksThatReadOtherwiseAreCountedBesideTheSheets) {
    testing::LocalZone zone("America/New_York");
    TakeoffResult r = testing::resultWithSheets(3);
    // Two flagged notes on one sheet count as one title block, and the unflagged note on the next
    // sheet does not count, so the first page says 1. Flagging the third sheet makes it 2.
    r.sheets[0].notes = {{"Title block reads FLOOR PLAN", true}, {"Title block's scale reads 1:50", true}};
    r.sheets[1].notes = {{"Sheet title read from the title block's TITLE field", false}};
    auto page = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400))[0];
    EXPECT_TRUE(findText(page, "3 sheets · 1 title block to verify · December 14, 2026"));
    r.sheets[2].notes = {{"Title block reads ROOF PLAN", true}};
    page = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400))[0];
    EXPECT_TRUE(findText(page, "3 sheets · 2 title blocks to verify · December 14, 2026"));
}

TEST(SummaryPdf, EmptySectionsSayNoneAndLongConflictListsEndWithACount) {
    TakeoffResult r = testing::resultWithSheets(1);
    r.items = {testing::itemAt(1, "trees", Location{})};
    auto pages = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400));
    // With no conflicts the word is plural, the section says so in a sentence, and the figure
    // loses its conflict colour. The stated quantities behave differently: the heading is left out
    // altogether.
    EXPECT_TRUE(findText(pages[0], "conflicts found"));
    EXPECT_TRUE(findText(pages[0], "No conflicts found between sheets."));
    EXPECT_TRUE(findText(pages[0], "No tabulated areas in this set."));
    EXPECT_FALSE(findText(pages[0], "Stated quantities"));
    EXPECT_FALSE(hasFlagFigure(writeSummaryPdf(r, loadBrandAssets(), 400)));

    // The list starts at baseline 454 and each one-line entry takes 18 points: 19 fit above 120.
    for (int i = 1; i <= 40; ++i)
        r.conflicts.push_back(
            testing::conflictAt(fmt::format("C-{:02}", i), fmt::format("Headline {}", i), {}));
    pages = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400));
    // Entry 19 stands at 454 - 18 * 18 = 130. Entry 20 would stand at 112, below the limit of 120,
    // so the closing line counts the other 40 - 19 = 21.
    EXPECT_TRUE(findText(pages[0], "Headline 19"));
    EXPECT_FALSE(findText(pages[0], "Headline 20"));
    EXPECT_TRUE(findText(pages[0], "…and 21 more — see Discrepancies.md"));
}

// What the drawings left uncounted stands above the conflicts; without it the page is as before.
TEST(SummaryPdf, WhatTheDrawingsLeftUncountedStandsAboveTheConflicts) {
    TakeoffResult r = testing::resultWithSheets(1);
    r.conflicts = {testing::conflictAt("C-01", "W-1 is scheduled but never placed", {})};
    const auto before = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400));
    EXPECT_FALSE(findText(before[0], "Not counted on the drawings"));

    const std::string note = "The plans carry no tags Tessary recognises; 53 scheduled windows "
                             "were not counted on the drawings — count them by hand.";
    r.truth.uncounted = {note};
    const auto pages = testing::readPdf(writeSummaryPdf(r, loadBrandAssets(), 400));
    EXPECT_TRUE(findText(pages[0], "Not counted on the drawings"));
    // Looks for a fragment because the note may be broken over several lines; keep the fragment
    // short enough to stay on one.
    EXPECT_TRUE(testing::findTextContaining(pages[0], "53 scheduled windows"));
    EXPECT_TRUE(findText(pages[0], "W-1 is scheduled but never placed"));
}

} // namespace
} // namespace tessary
