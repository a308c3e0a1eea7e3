/*
 * Checks how crossSheetConflicts() groups readings of one attribute and turns a group with
 * differing values into a Conflict. fact() makes each reading from plain strings through the real
 * label and value parsers, so recognition and parsing are exercised along with grouping. The tests
 * go from the folding of subjects, over the counting of locations and the order of values, to the
 * wording, delta and severity of the result. No page model is involved.
 */
#include <gtest/gtest.h>

#include "conflicts/conflicts.hpp"

namespace tessary {
namespace {

// The label must be a recognised attribute and the value must parse for its kind, since both
// results are dereferenced. Facts given without a position all lie at (100, 100) on page 0, so
// their sheet labels have to tell them apart.
AttributeFact fact(const char* label, const char* subject, const char* value, const char* sheet,
                   int page = 0, double x = 100, double y = 100) {
    auto attribute = recognizeAttribute(label);
    EXPECT_TRUE(attribute.has_value()) << label;
    auto parsed = parseValue(attribute->kind, value);
    EXPECT_TRUE(parsed.has_value()) << value;
    Location loc;
    loc.page = page;
    loc.sheet = sheet;
    loc.x = x;
    loc.y = y;
    return {*attribute, subject, *parsed, loc};
}

TEST(CrossSheetConflicts, UnnamedReadingJoinsTheOneIdentifiedSubject) {
    // The unnamed 24.00' joins POND 1, which gives two values and 24.00 - 23.50 = 0.50 ft. Left
    // apart, each group would hold a single value and there would be no conflict.
    std::vector<Conflict> conflicts = crossSheetConflicts({
        fact("NWL", "POND 1", "23.50", "C-3", 2),
        fact("NWL", "", "24.00'", "C-5", 4),
    });
    ASSERT_EQ(conflicts.size(), 1u);
    const Conflict& c = conflicts[0];
    EXPECT_EQ(c.kind, "cross-sheet");
    EXPECT_EQ(c.attribute, "Normal water level");
    EXPECT_EQ(c.subject, "Pond 1");
    EXPECT_EQ(c.headline, "Normal water level for Pond 1 reads 23.50 on C-3 but 24.00' on C-5");
    EXPECT_EQ(c.delta, "0.50 ft");
    EXPECT_EQ(c.severity, "high");
    ASSERT_EQ(c.values.size(), 2u);
    // The value leaves out the foot mark, while the headline above shows the reading as it was
    // written.
    EXPECT_EQ(c.values[0].value, "23.50");
    EXPECT_EQ(c.values[1].value, "24.00");
    EXPECT_EQ(c.why, "A 0.50 ft difference in normal water level changes cut and fill volume, "
                     "berm and wall heights, and every grade stake set from it. Bid it off the "
                     "wrong number and the difference comes back as a change order or rework.");
}

TEST(CrossSheetConflicts, FoldingNeedsExactlyOneCandidateOfTheClass) {
    struct Case {
        const char* name;
        std::vector<AttributeFact> facts;
        // One entry for each conflict: {""} is a single conflict about an unnamed subject, {} is
        // no conflict at all.
        std::vector<std::string> subjects; // of the conflicts, in order
    };
    // A reading that stays apart usually shows as a missing conflict, because its group has one
    // value. The pond-and-building case has two unnamed readings, 24.00 and 25.00, so the group
    // left apart conflicts within itself and comes out with an empty subject. THE POND still folds
    // beside BLDG A, as only subjects of its own class count.
    const Case cases[] = {
        {"two identified ponds keep the unnamed reading apart",
         {fact("NWL", "POND 1", "23.50", "C-3"), fact("NWL", "POND 2", "21.00", "C-3"),
          fact("NWL", "", "24.00", "C-5")},
         {}},
        {"THE POND joins the only pond",
         {fact("NWL", "POND 1", "23.50", "C-3"), fact("NWL", "BLDG A", "12.00", "A1"),
          fact("NWL", "THE POND", "24.00", "C-5")},
         {"Pond 1"}},
        {"an unnamed reading with a pond and a building stays apart",
         {fact("NWL", "POND 1", "23.50", "C-3"), fact("NWL", "BLDG A", "12.00", "A1"),
          fact("NWL", "", "24.00", "C-5"), fact("NWL", "", "25.00", "C-6")},
         {""}},
        {"a named reading of another class stays apart",
         {fact("NWL", "POND 1", "23.50", "C-3"), fact("NWL", "NORTH LAKE", "24.00", "C-5")},
         {}},
        {"subject names are normalised before grouping",
         {fact("NWL", "Pond 1 data:", "23.50", "C-3"), fact("NWL", "POND 1", "23.75", "C-4")},
         {"Pond 1"}},
        {"different attributes are never compared",
         {fact("NWL", "", "23.50", "C-3"), fact("TOB", "", "26.00", "C-3")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Conflict> conflicts = crossSheetConflicts(c.facts);
        std::vector<std::string> subjects;
        for (const Conflict& conflict : conflicts)
            subjects.push_back(conflict.subject);
        EXPECT_EQ(subjects, c.subjects);
    }
}

TEST(CrossSheetConflicts, RepeatedSpotsCountOnceAndValuesGoByLocations) {
    // 23.50 keeps four locations: (100, 100) and (103, 100) on C-3, and two on C-4. The reading at
    // (102.9, 97.1) is 2.9 off on each axis, about 4.1 in a straight line, yet it is dropped, so
    // nearness is judged per axis. 24.00 has one location and comes second although it was given
    // first.
    std::vector<Conflict> conflicts = crossSheetConflicts({
        fact("NWL", "", "24.00", "C-2", 1, 100, 100), fact("NWL", "", "23.50", "C-3", 2, 100, 100),
        fact("NWL", "", "23.50", "C-3", 2, 102.9, 97.1), // the same spot read twice
        fact("NWL", "", "23.50", "C-3", 2, 103, 100),    // 3 units away: another spot
        fact("NWL", "", "23.50", "C-4", 3, 100, 100),    // same place, another sheet
        fact("NWL", "", "23.5", "C-4", 3, 500, 500),     // same key, first display kept
    });
    ASSERT_EQ(conflicts.size(), 1u);
    const Conflict& c = conflicts[0];
    ASSERT_EQ(c.values.size(), 2u);
    EXPECT_EQ(c.values[0].display, "23.50");
    EXPECT_EQ(c.values[0].locs.size(), 4u);
    EXPECT_EQ(c.values[1].display, "24.00");
    EXPECT_EQ(c.headline, "Normal water level reads 23.50 on C-3, C-4 but 24.00 on C-2");
    EXPECT_EQ(c.subject, "");
}

TEST(CrossSheetConflicts, OneValueReadEverywhereIsNoConflict) {
    EXPECT_TRUE(
        crossSheetConflicts({fact("NWL", "", "23.50", "C-3"), fact("NWL", "", "23.50'", "C-4")})
            .empty());
}

TEST(CrossSheetConflicts, DeltaWhyAndSeverityFollowTheKind) {
    struct Case {
        std::vector<AttributeFact> facts;
        const char* headline;
        const char* delta;
        const char* severity;
        const char* why;
    };
    // Three setbacks give a spread from largest to smallest, 25 - 20 = 5 ft; 22.4 is listed but
    // does not change it. The other kinds here get a phrase instead of a figure.
    const Case cases[] = {
        {{fact("REAR SETBACK", "", "25'", "C-1"), fact("REAR SETBACK", "", "20 FT", "C-2"),
          fact("REAR SETBACK", "", "22.4'", "C-2", 0, 900, 900)},
         "Rear setback reads 25' on C-1 but 20 FT on C-2 but 22.4' on C-2",
         "5 ft spread",
         "high",
         "The rear setback decides where grading, silt fence and clearing stop. A 5 ft difference "
         "moves that limit along its whole length \u2014 quantities, staking and permit "
         "compliance all change with it."},
        {{fact("SITE AREA", "", "4.52 AC", "C-1"), fact("SITE AREA", "", "196,891 SF", "C-2")},
         "Site area reads 4.52 AC on C-1 but 196,891 SF on C-2",
         "values differ",
         "medium",
         "Site area drives unit-price quantities (sod, clearing, pavement). Two different figures "
         "means one of the quantity bases is wrong."},
        {{fact("PARCEL NO", "", "12-34-56-0000", "C-1"),
          fact("PARCEL NO", "", "12-34-56-0001", "C-2")},
         "Parcel number reads 12-34-56-0000 on C-1 but 12-34-56-0001 on C-2",
         "identifiers differ",
         "high",
         "A parcel number that changes between sheets points at a copy error or a sheet from "
         "another project. Permits, record documents and the contract all key off it \u2014 "
         "confirm it before the bid goes out."},
        {{fact("ZONING", "", "RS-3", "C-1"), fact("ZONING", "", "RM-12", "C-2")},
         "Zoning reads RS-3 on C-1 but RM-12 on C-2",
         "values differ",
         "medium",
         "Zoning reads differently between sheets. Confirm which governs before pricing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        std::vector<Conflict> conflicts = crossSheetConflicts(c.facts);
        // Asserted rather than expected, because the lines below read conflicts[0].
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts[0].headline, c.headline);
        EXPECT_EQ(conflicts[0].delta, c.delta);
        EXPECT_EQ(conflicts[0].severity, c.severity);
        EXPECT_EQ(conflicts[0].why, c.why);
    }
}

} // namespace
} // namespace tessary
