// The Site model as JSON: member names and order, nulls, and heights kept as 32-bit values.
#include <gtest/gtest.h>

#include "site/model/site_model_json.hpp"
#include "site_scene.hpp"

using namespace tessary;

namespace {

// Keys come back in the order the object is walked, so comparing the lists checks the order of
// members as well as their names.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

using Keys = std::vector<std::string>;

} // namespace

TEST(SiteModelJson, MembersInTheirOrder) {
    sitescene::Scene s = sitescene::scene();
    // The model goes to text and back before it is examined, so the order tested is the one a
    // reader of the written JSON meets.
    Json j = Json::parse(Json(buildSiteModel(s.input())).dump());
    EXPECT_EQ(keysOf(j), (Keys{"source", "bounds", "grid", "zmin", "zmax", "elevations",
                               "contours", "pond", "placed", "unplaced", "counts", "notes",
                               "plate", "landmarks", "pondPlan", "ties"}));
    EXPECT_EQ(keysOf(j["source"]), (Keys{"sheets", "feetPerInch"}));
    EXPECT_EQ(keysOf(j["grid"]), (Keys{"nx", "ny", "z"}));
    EXPECT_EQ(keysOf(j["elevations"][0]), (Keys{"x", "y", "z", "kind", "sheet"}));
    EXPECT_EQ(keysOf(j["contours"][0]), (Keys{"z", "pts", "sheet"}));
    EXPECT_EQ(keysOf(j["pond"]), (Keys{"z", "ring", "bottom", "dhw"}));
    EXPECT_EQ(keysOf(j["placed"][0]),
              (Keys{"n", "key", "mark", "category", "description", "quantity", "unit",
                    "quantityKnown", "work", "status", "sheet", "x", "y"}));
    EXPECT_EQ(keysOf(j["unplaced"][0]), (Keys{"n", "description", "sheet", "why", "category",
                                              "quantity", "unit", "quantityKnown", "work"}));
    EXPECT_EQ(keysOf(j["counts"][0]), (Keys{"category", "label", "display", "placed"}));
    EXPECT_EQ(keysOf(j["plate"]), (Keys{"label", "page", "overlayPage", "widthFt", "heightFt"}));
    EXPECT_EQ(keysOf(j["landmarks"][0]), (Keys{"kind", "label", "x", "y"}));
    // The fourth landmark is a conflict flag, which carries an id, a headline and values; the
    // first, a plain landmark, has none of these members.
    EXPECT_EQ(keysOf(j["landmarks"][3]),
              (Keys{"kind", "id", "label", "headline", "x", "y", "values"}));
    EXPECT_EQ(keysOf(j["pondPlan"]), (Keys{"ring", "areaSF", "bottom", "source"}));
    EXPECT_EQ(keysOf(j["ties"][0]), (Keys{"sheet", "fromFeetPerInch", "dx", "dy", "points",
                                          "residualFt", "via"}));
    // Comparing the text shows that a whole number is written as 30 and not as 30.0.
    EXPECT_EQ(j["source"]["feetPerInch"].dump(), "30");
}

TEST(SiteModelJson, HeightsReadBackAsTheSame32BitValues) {
    sitescene::Scene s = sitescene::scene();
    SiteModel model = buildSiteModel(s.input());
    Json j = Json::parse(Json(model).dump());
    const Json& z = j["grid"]["z"];
    ASSERT_EQ(z.size(), model.grid.z.size());
    // The heights pass through decimal text and a double, then are narrowed to float and compared
    // exactly. Writing too few digits would change the last bits and fail here.
    for (std::size_t i = 0; i < z.size(); ++i)
        ASSERT_EQ(static_cast<float>(z[i].get<double>()), model.grid.z[i]) << i;
}

TEST(SiteModelJson, EmptyModelHasNullsAndA2By2Grid) {
    sitescene::Scene s = sitescene::scene();
    // With its scale gone, this sheet no longer pairs with the other one at 1" = 30', and no two
    // sheets are left on a common scale. buildSiteModel then returns its empty model.
    s.sheets[0].scale = "NTS";
    Json j = Json(buildSiteModel(s.input()));
    EXPECT_EQ(j["source"].dump(), R"({"sheets":[],"feetPerInch":0})");
    EXPECT_EQ(j["bounds"].dump(), R"({"x0":0,"y0":0,"x1":1,"y1":1})");
    // Even the empty model keeps the rule that z holds nx * ny heights, here 2 * 2 = 4, over
    // bounds of 1 by 1, so neither side has zero length.
    EXPECT_EQ(j["grid"].dump(), R"({"nx":2,"ny":2,"z":[0,0,0,0]})");
    EXPECT_TRUE(j["pond"].is_null());
    EXPECT_TRUE(j["plate"].is_null());
    EXPECT_TRUE(j["pondPlan"].is_null());
    EXPECT_EQ(j["ties"].dump(), "[]");
}
