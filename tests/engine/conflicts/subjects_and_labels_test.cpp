/*
 * Checks the helpers that decide what a reading is about: cleaning and classing subject names,
 * splitting a line into label and rest, finding an attribute inside a label, and taking the
 * subject from the first line of a block. The string helpers are called directly, while
 * blockSubject() needs a page whose lines are grouped into blocks.
 */
#include <gtest/gtest.h>

#include "conflict_pages.hpp"
#include "conflicts/facts.hpp"
#include "conflicts/subjects.hpp"

namespace tessary {
namespace {

using testing::PageBuilder;

struct SubjectCase {
    const char* text;
    const char* name;
    const char* cls;
    bool identified;
};

TEST(Subjects, NormalisedNameClassAndIdentity) {
    // A short number or a single letter after the class identifies a subject: POND 1, BLDG B and
    // LOT 12A pass, while ABC and 1234 do not.
    const SubjectCase cases[] = {
        {"Pond 1", "POND 1", "POND", true},
        {"POND 1 DATA:", "POND 1", "POND", true},
        {"pond #2 information", "POND #2", "POND", true},
        {"BLDG B", "BLDG B", "BLDG", true},
        {"LOT 12A NOTES", "LOT 12A", "LOT", true},
        {"CS-1", "CS-1", "CS-1", true},
        {"WET POND-3", "WET POND-3", "POND", true},
        {"POND", "POND", "POND", false},
        {"THE POND", "THE POND", "POND", false},
        {"POND ABC", "POND ABC", "POND", false},
        {"POND 1234", "POND 1234", "POND", false},
        {"NORTH RETENTION", "NORTH RETENTION", "RETENTION", false},
        {"", "", "", false},
        {"SUMMARY", "", "", false},
    };
    for (const SubjectCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Class and identity are taken from the normalised name, so SUMMARY, which normalises to
        // nothing, has no class and is not identified.
        std::string name = normalizeSubject(c.text);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(subjectClass(name), c.cls);
        EXPECT_EQ(isIdentifiedSubject(name), c.identified);
    }
}

TEST(SplitLabel, CutsAtTheFirstSeparator) {
    auto split = splitLabel("NWL = 23.5: see note");
    ASSERT_TRUE(split.has_value());
    // The pieces are not trimmed, and the later colon stays in the rest.
    EXPECT_EQ(split->label, "NWL ");
    EXPECT_EQ(split->rest, " 23.5: see note");
    EXPECT_FALSE(splitLabel(": 23.5").has_value());
    EXPECT_FALSE(splitLabel("NWL 23.5").has_value());
}

TEST(FindAttributeInLabel, LeadingWordsBecomeTheSubject) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"PND 2 TOP OF BANK", "tob", "PND 2"},
        {"NWL", "nwl", ""},
        {"POND 1 NORMAL WATER LEVEL", "nwl", "POND 1"},
        {"BUILDING A FFE", "ffe", "BUILDING A"},
    };
    for (const auto& [label, key, subject] : cases) {
        SCOPED_TRACE(label);
        auto found = findAttributeInLabel(label);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->attribute.key, key);
        EXPECT_EQ(found->subject, subject);
    }
    EXPECT_FALSE(findAttributeInLabel("GENERAL NOTES").has_value());
}

TEST(BlockSubject, FirstLineOfTheBlockNamesTheFeature) {
    // Subjects come back as written, so DATA: is still there for normalizeSubject() to remove.
    const std::tuple<const char*, const char*> cases[] = {
        {"POND 3", "POND 3"},         {"POND 3 DATA:", "POND 3 DATA:"}, {"Pond: 4", "4"},
        {"STRUCTURE = S-12", "S-12"}, {"DESIGN: POND 5", ""},           {"24.50 \u00B1", ""},
    };
    for (const auto& [heading, subject] : cases) {
        SCOPED_TRACE(heading);
        PageBuilder b;
        std::vector<int> lines = b.stack({heading, "NWL: 23.50", "TOB: 26.00"}, 100, 500);
        PageModel page = b.build();
        EXPECT_EQ(blockSubject(page, lines[1]), subject);
        // The heading gets no subject from itself.
        EXPECT_EQ(blockSubject(page, lines[0]), "");
    }
    // A line outside a stack is its own block and so its own first line, with no heading above it.
    PageBuilder alone;
    int line = alone.line("NWL: 23.50", 100, 500);
    EXPECT_EQ(blockSubject(alone.build(), line), "");
}

} // namespace
} // namespace tessary
