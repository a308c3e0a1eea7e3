/*
 * Checks how collectFacts finds labelled values on a page and ties each to a subject, such as a
 * pond, and to a place on a sheet. Each test draws lines with PageBuilder, builds the page model
 * and compares the facts that come out. Values may stand on the label's line, beside or below it,
 * under a block heading, or inside a setback sentence.
 */
#include <gtest/gtest.h>

#include "conflict_pages.hpp"
#include "conflicts/facts.hpp"

namespace tessary {
namespace {

using testing::PageBuilder;
using testing::sheetFor;

struct FactView {
    std::string key;
    std::string subject;
    std::string value;
    std::string display;
    std::string locText;
};

// Keeps the fields that tell facts apart as plain text. Coordinates are checked separately by the
// tests that need them.
std::vector<FactView> view(const std::vector<AttributeFact>& facts) {
    std::vector<FactView> out;
    for (const AttributeFact& f : facts)
        out.push_back({f.attribute.key, f.subject, f.value.key, f.value.display, f.loc.text});
    return out;
}

// The order of the facts matters as well as their content. Sizes are compared first so that the
// loop never reads past the shorter list.
void expectFacts(const std::vector<AttributeFact>& facts, const std::vector<FactView>& expected) {
    std::vector<FactView> got = view(facts);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].key, expected[i].key);
        EXPECT_EQ(got[i].subject, expected[i].subject);
        EXPECT_EQ(got[i].value, expected[i].value);
        EXPECT_EQ(got[i].display, expected[i].display);
        EXPECT_EQ(got[i].locText, expected[i].locText);
    }
}

// A subject comes from the label itself, as in "POND 1 NWL", or from the heading of the same
// block: "POND 3" is kept whole, while "BASIN: 7" gives just "7". When the value stands on a line
// of its own, the location's text joins label and value.
TEST(CollectFacts, LabelLinesStandaloneLabelsAndBlockHeadings) {
    PageBuilder b;
    b.line("POND 1 NWL: 23.50", 100, 1500);
    b.line("DHW 100: 24.50", 100, 1400);
    b.line("DHW 100", 600, 1400); // a standalone label must contain no digit
    b.line("TOP OF BANK:", 100, 1300);
    b.line("26.00'", 100, 1285);
    b.line("NORMAL WATER LEVEL", 600, 1300);
    b.line("23.50", 600, 1285);
    b.line("PARCEL NO: 12", 100, 1200); // two digits are no parcel number
    b.line("PARCEL NO: 12-34-56-0000", 100, 1100);
    b.line("NWL: SEE DETAIL", 100, 1000); // no value, and no look beside it either
    b.line("23.75", 180, 1000);
    // Stacked lines form one block, which is what lets the heading lend its subject to the line
    // under it.
    b.stack({"POND 3", "NWL = 22.00"}, 100, 900);
    b.stack({"BASIN: 7", "BOT = 15.00"}, 100, 800);
    std::vector<PageModel> pages = {b.build()};
    std::vector<Sheet> sheets = {sheetFor(0, "C-3")};

    std::vector<AttributeFact> facts = collectFacts(pages, sheets);
    expectFacts(facts,
                {
                    {"nwl", "POND 1", "23.50", "23.50", "POND 1 NWL: 23.50"},
                    {"dhw-100", "", "24.50", "24.50", "DHW 100: 24.50"},
                    {"tob", "", "26.00", "26.00'", "TOP OF BANK: 26.00'"},
                    {"nwl", "", "23.50", "23.50", "NORMAL WATER LEVEL 23.50"},
                    {"parcel", "", "12-34-56-0000", "12-34-56-0000", "PARCEL NO: 12-34-56-0000"},
                    {"nwl", "POND 3", "22.00", "22.00", "NWL = 22.00"},
                    {"bottom", "7", "15.00", "15.00", "BOT = 15.00"},
                });
    EXPECT_EQ(facts[1].attribute.label, "Design high water (100-yr)");
    EXPECT_EQ(facts[0].loc.sheet, "C-3");
    // A value found beside or below the label is located on its own line.
    EXPECT_DOUBLE_EQ(facts[2].loc.x0, pages[0].lines[4].x0);
    // Index 4 is the fifth line drawn, "26.00'", so a line added before it above shifts this
    // index.
    EXPECT_DOUBLE_EQ(facts[2].loc.y0, pages[0].lines[4].y0);
}

// The word right before SETBACK names the side, so "FRONT YARD SETBACK" gives YARD here, although
// recognizeAttribute keeps both words of such a label. In "20' BUILDING SETBACK FROM THE ROAD" the
// word after FROM is taken instead. The display is rewritten as a number and "ft".
TEST(CollectFacts, SetbackSentencesTakeTheirSideWord) {
    struct Case {
        const char* sentence;
        const char* key;
        const char* label;
        const char* display;
    };
    const Case cases[] = {
        {"PROVIDE 25' REAR SETBACK PER CODE", "setback-REAR", "Rear setback", "25 ft"},
        {"25' FRONT YARD SETBACK", "setback-YARD", "Yard setback", "25 ft"},
        {"10 FT MIN SIDE SETBACK LINE", "setback-SIDE", "Side setback", "10 ft"},
        {"20' BUILDING SETBACK FROM THE ROAD", "setback-ROAD", "Road setback", "20 ft"},
        {"7.5 FEET REQUIRED SETBACK FROM WETLAND", "setback-WETLAND", "Wetland setback", "7.5 ft"},
        {"15' wide min setback", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        PageBuilder b;
        b.line(c.sentence, 100, 500);
        std::vector<AttributeFact> facts = collectFacts({b.build()}, {sheetFor(0, "C-1")});
        // A null key marks a sentence with no side word, which must give no fact at all.
        if (!c.key) {
            EXPECT_TRUE(facts.empty());
            continue;
        }
        ASSERT_EQ(facts.size(), 1u);
        EXPECT_EQ(facts[0].attribute.key, c.key);
        EXPECT_EQ(facts[0].attribute.label, c.label);
        EXPECT_EQ(facts[0].attribute.kind, AttributeKind::Distance);
        EXPECT_EQ(facts[0].value.display, c.display);
        EXPECT_EQ(facts[0].subject, "");
    }
}

// The sentence runs over three lines and is read as one, so the text goes on past the line's end,
// from the number to "LOT". The position is still that of the second line, where the 30' stands.
TEST(CollectFacts, SetbackSentenceIsLocatedOnTheLineWithItsNumber) {
    PageBuilder b;
    std::vector<int> lines = b.stack(
        {"NOTE: ALL BUILDINGS SHALL", "KEEP A 30' REAR", "SETBACK FROM LOT LINES"}, 100, 500);
    std::vector<AttributeFact> facts = collectFacts({b.build()}, {sheetFor(0, "A1")});
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].attribute.key, "setback-REAR");
    EXPECT_EQ(facts[0].value.key, "30.00");
    EXPECT_EQ(facts[0].loc.text, "30' REAR SETBACK FROM LOT");
    EXPECT_DOUBLE_EQ(facts[0].loc.y, (b.build().lines[1].y0 + b.build().lines[1].y1) / 2);
}

// Pages count from 0, so page 2 is named "Page 3" when no sheet record gives a number.
TEST(CollectFacts, PageWithoutSheetRecordIsNamedByPage) {
    PageBuilder b(2);
    b.line("NWL: 23.50", 100, 500);
    std::vector<AttributeFact> facts = collectFacts({b.build()}, {});
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].loc.sheet, "Page 3");
}

} // namespace
} // namespace tessary
