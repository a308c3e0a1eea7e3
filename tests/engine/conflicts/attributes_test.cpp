/*
 * Checks the two halves of reading a labelled value: recognizeAttribute turns a label into an
 * attribute with a key, a display name and a kind, and parseValue reads the text according to that
 * kind. Keys are the form meant for comparing, so different spellings must arrive at the same key,
 * while display text stays close to what is drawn. An empty optional means the text is not such a
 * label or value.
 */
#include <gtest/gtest.h>

#include "conflicts/attributes.hpp"

namespace tessary {
namespace {

using K = AttributeKind;

struct Recognized {
    const char* label;
    const char* key;
    const char* name;
    K kind;
};

// Some keys are built from the label: the words before PERMIT NO, CASE NO or SETBACK become part
// of the key, so a rear and a front setback stay apart. With no such word the key ends in "main",
// and PROJECT before CASE NUMBER does not count as one.
TEST(RecognizeAttribute, EveryRowOfTheTable) {
    const Recognized cases[] = {
        {"DHW 100", "dhw-100", "Design high water (100-yr)", K::Elevation},
        {"DHW25-YR", "dhw-25", "Design high water (25-yr)", K::Elevation},
        {"DHW 10 YEAR", "dhw-10", "Design high water (10-yr)", K::Elevation},
        {"WEIR 2", "weir-2", "Weir 2 elevation", K::Elevation},
        {"TOP OF BANK", "tob", "Top of bank elevation", K::Elevation},
        {"T.O.B.", "tob", "Top of bank elevation", K::Elevation},
        {"TOP OF BERM", "top-berm", "Top of berm elevation", K::Elevation},
        {"POND BOTTOM", "bottom", "Bottom elevation", K::Elevation},
        {"BTM", "bottom", "Bottom elevation", K::Elevation},
        {"TOE OF SLOPE", "toe", "Toe elevation", K::Elevation},
        {"SEASONAL HIGH WATER TABLE", "shw", "Seasonal high water", K::Elevation},
        {"SHWL", "shw", "Seasonal high water", K::Elevation},
        {"NWL", "nwl", "Normal water level", K::Elevation},
        {"WEIR CREST", "weir-notch", "Weir notch elevation", K::Elevation},
        {"FFE", "ffe", "Finished floor elevation", K::Elevation},
        {"PROPERTY FOLIO NO", "folio", "Folio number", K::Id},
        {"FOLIO", "folio", "Folio number", K::Id},
        {"PARCEL ID", "parcel", "Parcel number", K::Id},
        {"PROJECT NO.", "project-no", "Project number", K::Id},
        {"JOB", "job-no", "Job number", K::Id},
        {"JOB #", "job-no", "Job number", K::Id},
        {"SITE ADDRESS", "address", "Project address", K::Text},
        {"TOTAL SITE AREA", "site-area", "Site area", K::Area},
        {"EXISTING ZONING DISTRICT", "zoning", "Zoning", K::Text},
        {"SWFWMD ERP PERMIT NO", "permit-SWFWMD ERP", "SWFWMD ERP Permit number", K::Id},
        {"PERMIT #", "permit-main", "Permit number", K::Id},
        {"PROJECT CASE NUMBER", "case-main", "Case number", K::Id},
        {"ZONING CASE NO", "case-ZONING", "Case number", K::Id},
        {"REAR SETBACK", "setback-REAR", "Rear setback", K::Distance},
        {"FRONT YARD SETBACK", "setback-FRONT YARD", "Front Yard setback", K::Distance},
        {"SIDE CORNER SETBACK", "setback-SIDE CORNER", "Side Corner setback", K::Distance},
    };
    for (const Recognized& c : cases) {
        SCOPED_TRACE(c.label);
        auto attribute = recognizeAttribute(c.label);
        ASSERT_TRUE(attribute.has_value());
        EXPECT_EQ(attribute->key, c.key);
        EXPECT_EQ(attribute->label, c.name);
        EXPECT_EQ(attribute->kind, c.kind);
    }
}

// Case, outer spaces, closing colons or equals signs, a leading list number and a trailing
// elevation word are set aside before the lookup.
TEST(RecognizeAttribute, LabelIsNormalisedBeforeMatching) {
    const std::pair<const char*, const char*> cases[] = {
        {"  nwl  ::", "nwl"},
        {"NWL =", "nwl"},
        {"3. TOP OF BANK", "tob"},
        {"TOP OF BANK ELEV.", "tob"},
        {"TOB ELEVATION", "tob"},
        {"FFE EL", "ffe"},
        // LEVEL ends in EL but is no elevation word.
        {"NORMAL WATER LEVEL", "nwl"},
        {"SEASONAL HIGH WATER LEVEL ELEV", "shw"},
        {"FIN. FLOOR", "ffe"},
    };
    for (const auto& [label, key] : cases) {
        SCOPED_TRACE(label);
        auto attribute = recognizeAttribute(label);
        ASSERT_TRUE(attribute.has_value());
        EXPECT_EQ(attribute->key, key);
    }
}

// The whole label must match. SETBACK needs a side, PARCEL and PROJECT need a word such as NO or
// ID, and a weir number has a single digit. A label with a subject in front, like "POND 1 NWL", is
// not recognized as it stands.
TEST(RecognizeAttribute, OtherLabelsNameNoAttribute) {
    for (const char* label : {"SETBACK", "YARD", "", "NOTES", "PARCEL", "PROJECT", "WEIR 12",
                              "POND 1 NWL", "TOP OF BANK 2", "AREA", "ELEV"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(recognizeAttribute(label).has_value());
    }
}

// An empty value means that parseValue must refuse the text.
struct Parsed {
    K kind;
    const char* text;
    std::optional<std::pair<const char*, const char*>> value; // key, display
};

// An elevation needs decimals or a foot mark, and a distance needs a unit, so a bare 24 or 25 is
// refused. Their keys have two decimals, which makes 23.5 and 23.50 equal. Areas drop thousands
// commas and settle on AC or SF, but are not converted from one to the other. Text keys keep only
// letters and digits, in capitals: "RS-3 (single family)" becomes RS3SINGLEFAMILY.
TEST(ParseValue, EachKindReadsItsOwnForm) {
    using V = std::pair<const char*, const char*>;
    const Parsed cases[] = {
        {K::Elevation, " 23.5", V{"23.50", "23.5"}},
        {K::Elevation, "24.00' NAVD", V{"24.00", "24.00'"}},
        {K::Elevation, "EL -3.25", V{"-3.25", "-3.25"}},
        {K::Elevation, "26 '", V{"26.00", "26 '"}},
        {K::Elevation, "24", std::nullopt},
        {K::Elevation, "SEE PLAN", std::nullopt},
        {K::Distance, "25'", V{"25.00", "25'"}},
        {K::Distance, "MIN 7.5 feet", V{"7.50", "7.5 feet"}},
        {K::Distance, "25.5 FT.", V{"25.50", "25.5 FT."}},
        {K::Distance, "20 FT.", V{"20.00", "20 FT."}},
        {K::Distance, "25", std::nullopt},
        {K::Id, " 12-34-56-0000", V{"12-34-56-0000", "12-34-56-0000"}},
        {K::Id, "ab-123", V{"AB-123", "ab-123"}},
        {K::Id, "12", std::nullopt},
        {K::Id, "A1-B2", std::nullopt},
        {K::Area, "4.52 AC", V{"4.52 AC", "4.52 AC"}},
        {K::Area, "196,891 SF", V{"196891.00 SF", "196,891 SF"}},
        {K::Area, "2.1 \u00B1 acres", V{"2.10 AC", "2.1 \u00B1 acres"}},
        {K::Area, "1200 SQ. FT", V{"1200.00 SF", "1200 SQ. FT"}},
        {K::Area, "4.52", std::nullopt},
        {K::Text, " RS-3 (single family)", V{"RS3SINGLEFAMILY", "RS-3 (single family)"}},
        {K::Text, "x", std::nullopt},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = parseValue(c.kind, c.text);
        // Presence is compared first, as the lines below read both optionals.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (!value) continue;
        EXPECT_EQ(value->key, c.value->first);
        EXPECT_EQ(value->display, c.value->second);
    }
}

} // namespace
} // namespace tessary
