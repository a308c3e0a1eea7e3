/*
 * Checks the text helpers of pdfkit against the brand fonts: cleaning, wrapping and shortening
 * text, and wording elapsed time. The two font accessors load a font on first use and the tests
 * share it. Limits are measured with the same FontMetrics the helpers receive, so the expected
 * breaks don't depend on fixed point values.
 */
#include <gtest/gtest.h>

#include "deliverables/brand_assets.hpp"
#include "deliverables/pdfkit/font_metrics.hpp"
#include "deliverables/pdfkit/format_elapsed.hpp"
#include "deliverables/pdfkit/text_aids.hpp"

namespace tessary::pdfkit {
namespace {

// Returned by reference, and the Case rows keep that reference, so the object has to be static.
const FontMetrics& sans() {
    static const FontMetrics font(loadBrandAssets().sans);
    return font;
}
const FontMetrics& serif() {
    static const FontMetrics font(loadBrandAssets().serif);
    return font;
}

TEST(CleanText, KeepsWhatTheFontDrawsAndMarksTheRest) {
    struct Case {
        const FontMetrics& font;
        std::string in, out;
    };
    // The A, B, C input is split into pieces because a hex escape takes in the hex digits after
    // it: \x01B would be one escape. An invalid byte gives one question mark per byte, while the
    // four-byte emoji gives a single one. The last two rows send the same word through both fonts,
    // so the result depends on the font's glyphs.
    const Case cases[] = {
        {sans(), "\u2018Lot\u2019 \u201cF\u201d", "'Lot' \"F\""},
        {sans(), "Caf\u00e9 \u2014 4\u00bd\u2033 \u00b7 \u2026",
         "Caf\u00e9 \u2014 4\u00bd\u2033 \u00b7 \u2026"},
        {sans(), "Drain \u6392\u6c34", "Drain ??"},
        {sans(), "Pond \U0001F600 1", "Pond ? 1"},
        {sans(),
         "A\x01"
         "B\x7f"
         "C",
         "A?B?C"},
        {sans(), "tab\there\nnew\u00a0line", "tab here new\u00a0line"},
        {sans(), "bad \xff\xfe bytes \xe2\x82", "bad ?? bytes ??"},
        {serif(), "\u0141\u00f3d\u017a", "?\u00f3d?"},
        {sans(), "\u0141\u00f3d\u017a", "\u0141\u00f3d\u017a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanText(c.font, c.in), c.out) << c.in;
}

TEST(WrapText, FillsLinesGreedilyAndLeavesLongWordsWhole) {
    const FontMetrics& f = sans();
    const double twoWords = f.width("aaa aaa", 10);
    // The limit is inclusive: text exactly as wide as the line fits, and 0.01 less moves the
    // second word down.
    EXPECT_EQ(wrapText(f, "aaa aaa aaa", 10, twoWords),
              (std::vector<std::string>{"aaa aaa", "aaa"}));
    EXPECT_EQ(wrapText(f, "aaa aaa aaa", 10, twoWords - 0.01),
              (std::vector<std::string>{"aaa", "aaa", "aaa"}));
    EXPECT_EQ(wrapText(f, "a unbreakablesequence b", 10, f.width("a b", 10)),
              (std::vector<std::string>{"a", "unbreakablesequence", "b"}));
    EXPECT_EQ(wrapText(f, "  one \n\t two  ", 10, 1000), (std::vector<std::string>{"one two"}));
    // White space alone gives no lines, not one empty line.
    EXPECT_EQ(wrapText(f, " \t ", 10, 1000), std::vector<std::string>{});
    EXPECT_EQ(wrapText(f, "\u201cquoted\u201d", 10, 1000),
              (std::vector<std::string>{"\"quoted\""}));
}

TEST(FitText, ShortensFromTheEndUntilTheEllipsisFits) {
    const FontMetrics& f = sans();
    const std::string title = "STORMWATER POND GRADING PLAN";
    EXPECT_EQ(fitText(f, title, 10, f.width(title, 10)), title);
    const double width = f.width("STORMWATER POND…", 10);
    EXPECT_EQ(fitText(f, title, 10, width), "STORMWATER POND…");
    EXPECT_EQ(fitText(f, title, 10, width - 0.01), "STORMWATER PON…");
    // Even when nothing fits, the first letter stays in front of the ellipsis.
    EXPECT_EQ(fitText(f, title, 10, 1), "S…");
    EXPECT_EQ(fitText(f, "\u2018Pond\u2019", 10, 1000), "'Pond'");
}

TEST(FormatElapsed, TenthsUnderTenSecondsThenWholeSecondsAndMinutes) {
    // The unrounded value picks the form: 9999 is under ten seconds, so it keeps tenths and reads
    // 10.0 s. From there whole seconds are rounded before minutes are split off: 59600 becomes 60
    // s, hence 1 min. Zero seconds are left out, and hours stay in minutes.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.0 s"},        {4200, "4.2 s"},         {9940, "9.9 s"},  {9999, "10.0 s"},
        {10000, "10 s"},     {59400, "59 s"},         {59600, "1 min"}, {125000, "2 min 5 s"},
        {3600000, "60 min"}, {3661400, "61 min 1 s"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(formatElapsed(ms), text) << ms;
}

} // namespace
} // namespace tessary::pdfkit
