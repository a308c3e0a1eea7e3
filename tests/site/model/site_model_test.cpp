// buildSiteModel over a small plan set of records (site_scene.hpp).
#include <gtest/gtest.h>

#include <cmath>

#include "site/model/site_steps.hpp"
#include "site_scene.hpp"

using namespace tessary;

namespace {

// Shoelace formula over a flat list of x, y pairs. The modulo joins the last vertex to the first,
// so the ring need not repeat its start, and the absolute value makes the winding direction
// irrelevant.
double ringArea(const std::vector<double>& ring) {
    double twice = 0;
    std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        twice += ring[2 * i] * ring[2 * j + 1] - ring[2 * j] * ring[2 * i + 1];
    }
    return std::fabs(twice) / 2;
}

// This is the mean of the vertices, not the centre of the area. The two agree for the evenly
// spaced pond ring used here.
FramePoint centroid(const std::vector<double>& ring) {
    FramePoint c;
    std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        c.x += ring[2 * i] / n;
        c.y += ring[2 * i + 1] / n;
    }
    return c;
}

// Area of the scene's pond ring as drawn: 16 vertices 2 in around its centre, at 20 ft/in.
const double kDrawnPondArea = 8 * 40 * 40 * std::sin(2 * M_PI / 16);

} // namespace

TEST(BuildSiteModel, FramePlateTiesAndNotes) {
    sitescene::Scene s = sitescene::scene();
    SiteModel m = buildSiteModel(s.input());
    EXPECT_EQ(m.source.sheets, (std::vector<std::string>{"C1.0", "C2.0"}));
    EXPECT_DOUBLE_EQ(m.source.feetPerInch, 30);
    ASSERT_TRUE(m.plate);
    EXPECT_EQ(m.plate->label, "C1.0");
    EXPECT_EQ(m.plate->overlayPage, 1);
    // The frame is measured in feet: a sheet of 34 by 22 in at 30 ft to the inch gives 1020 by
    // 660.
    EXPECT_DOUBLE_EQ(m.bounds.x1, 1020);
    EXPECT_DOUBLE_EQ(m.bounds.y1, 660);
    ASSERT_EQ(m.ties.size(), 1u) << "the 50' survey shares no item with the frame";
    EXPECT_EQ(m.ties[0].sheet, "C2.1");
    // dx and dy are added after scaling by the sheet's own 20 ft to the inch. A point at 9, 11 in
    // on C2.1 lands at 9 * 20 + 90 = 270 and 11 * 20 + 60 = 280 ft.
    EXPECT_NEAR(m.ties[0].dx, 90, 1e-9);
    EXPECT_NEAR(m.ties[0].dy, 60, 1e-9);
    EXPECT_EQ(m.ties[0].points, 4);
    // The whole list is compared, so the order counts as well: frame first, then ties, then the
    // pond.
    EXPECT_EQ(m.notes, (std::vector<std::string>{
                           "The site is the 2 sheets drawn at 1\" = 30' on one frame (C1.0, "
                           "C2.0); the walk opens on C1.0.",
                           "Carried onto the site frame: C2.1 at 1\" = 20' (4 tie points, 0 ft "
                           "residual).",
                           "Pond A: outline as drawn on C2.1, placed where C1.0 calls it out, "
                           "sized to the 10,000 SF retention area the site data table "
                           "tabulates, bottom 99.50 ft."}));
}

TEST(BuildSiteModel, ElevationsInTheBandAndLabelledContours) {
    sitescene::Scene s = sitescene::scene();
    SiteModel m = buildSiteModel(s.input());
    // The scale-bar 60 falls outside the band (99, 103); the pond sheet's 100 is read through
    // its tie.
    ASSERT_EQ(m.elevations.size(), 5u);
    EXPECT_EQ(m.elevations[0].z, 100);
    EXPECT_EQ(m.elevations[0].kind, "contour");
    // 10 in across and 8 in down at 30 ft to the inch; y grows down the sheet.
    EXPECT_NEAR(m.elevations[0].x, 300, 1e-9);
    EXPECT_NEAR(m.elevations[0].y, 240, 1e-9);
    EXPECT_EQ(m.elevations[3].kind, "spot");
    EXPECT_DOUBLE_EQ(m.elevations[3].z, 101.5);
    EXPECT_EQ(m.elevations[4].sheet, "C2.1");
    EXPECT_NEAR(m.elevations[4].x, 9 * 20 + 90, 1e-9);
    EXPECT_NEAR(m.elevations[4].y, 11 * 20 + 60, 1e-9);

    ASSERT_EQ(m.contours.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.contours[i].z, 100 + i);
        EXPECT_EQ(m.contours[i].sheet, "C2.0");
        // 40 values are 20 points, stored as x, y pairs, so pts[1] is the first point's y. The
        // three contours lie at 8, 10 and 12 in, giving 240, 300 and 360 ft.
        ASSERT_EQ(m.contours[i].pts.size(), 40u);
        EXPECT_NEAR(m.contours[i].pts[1], (8 + 2 * i) * 30, 1e-9);
    }
    EXPECT_EQ(m.contours[3].sheet, "C2.1") << "the pond ring carries its label too";
}

TEST(BuildSiteModel, PondPlacedAtTheCalloutAndSizedToTheRetentionArea) {
    sitescene::Scene s = sitescene::scene();
    SiteModel m = buildSiteModel(s.input());
    ASSERT_TRUE(m.pondPlan);
    EXPECT_EQ(m.pondPlan->source, "C2.1");
    EXPECT_EQ(m.pondPlan->ring.size(), 32u);
    FramePoint c = centroid(m.pondPlan->ring);
    // The ring is centred on the call-out at 7, 6 in on C1.0, so the frame's 30 ft to the inch
    // applies and not the tie of the sheet it was drawn on.
    EXPECT_NEAR(c.x, 7 * 30, 1e-6);
    EXPECT_NEAR(c.y, 6 * 30, 1e-6);
    // The drawn ring covers about 4,898 SF, so reaching 10,000 means stretching it by the square
    // root of 10,000 / 4,898, about 1.43: a radius of 40 ft becomes about 57.
    EXPECT_NEAR(ringArea(m.pondPlan->ring), 10000, 1e-6);
    ASSERT_TRUE(m.pond);
    EXPECT_DOUBLE_EQ(m.pond->z, 99.5);
    EXPECT_EQ(m.pond->bottom, 99.5);
    EXPECT_EQ(m.pond->dhw, 103.2);
    EXPECT_EQ(m.pond->ring, m.pondPlan->ring);
}

TEST(BuildSiteModel, RetentionAreaOfZeroKeepsTheDrawnSize) {
    sitescene::Scene s = sitescene::scene();
    // An area of zero gives no usable size, so the ring stays as drawn. The value itself is still
    // reported as 0, unlike a missing one, while the note shows "?" in both cases.
    s.result.areas[0].value = 0;
    SiteModel m = buildSiteModel(s.input());
    ASSERT_TRUE(m.pondPlan);
    EXPECT_NEAR(ringArea(m.pondPlan->ring), kDrawnPondArea, 1e-6);
    EXPECT_EQ(m.pondPlan->areaSF, 0.0);
    EXPECT_EQ(m.notes.back(), "Pond A: outline as drawn on C2.1, placed where C1.0 calls it out, "
                              "sized to the ? SF retention area the site data table tabulates, "
                              "bottom 99.50 ft.");
}

TEST(BuildSiteModel, NoBottomNoCalloutNoOutline) {
    sitescene::Scene s = sitescene::scene();
    // Overwrites the line that states the pond's bottom. With the areas cleared as well, the
    // outline is still placed, but its bottom and area are unset and the note loses its last
    // clause.
    s.pages[2].lines[1].text = "POND NOTES";
    s.result.areas.clear();
    SiteModel m = buildSiteModel(s.input());
    ASSERT_TRUE(m.pondPlan);
    EXPECT_FALSE(m.pondPlan->bottom);
    EXPECT_FALSE(m.pondPlan->areaSF);
    EXPECT_EQ(m.notes.back(), "Pond A: outline as drawn on C2.1, placed where C1.0 calls it out, "
                              "sized to the ? SF retention area the site data table tabulates.");
    ASSERT_TRUE(m.pond);
    // With no bottom stated, the water is put at the lowest ground of the model.
    EXPECT_FLOAT_EQ(static_cast<float>(m.pond->z), static_cast<float>(m.zmin));

    const std::string noPond =
        "Pond A's outline could not be read off a grading sheet, so no water is shown.";
    sitescene::Scene noCallout = sitescene::scene();
    // The first location of the pond item is the one on C1.0. Without it nothing on a frame sheet
    // says where the pond belongs, so the outline is not used even though it can be read.
    noCallout.result.items[0].locs.erase(noCallout.result.items[0].locs.begin());
    noCallout.result.items[0].mark = "POND 1";
    SiteModel a = buildSiteModel(noCallout.input());
    EXPECT_FALSE(a.pondPlan);
    EXPECT_FALSE(a.pond);
    EXPECT_EQ(a.notes.back(), noPond) << "the call-out is only on the pond sheet";

    sitescene::Scene noRing = sitescene::scene();
    // Index 2 is the pond sheet C2.1. Here the call-out remains but there is no ring to place, and
    // the same note results.
    noRing.drawings[2].clear();
    SiteModel b = buildSiteModel(noRing.input());
    EXPECT_FALSE(b.pondPlan);
    EXPECT_EQ(b.notes.back(), noPond);
}

TEST(BuildSiteModel, TieWithTwoSharedItemsIsNotMade) {
    sitescene::Scene s = sitescene::scene();
    s.result.items[2].locs.pop_back();  // MES-1 now only on C2.0
    s.result.items[3].locs.pop_back();  // MES-2 now only on C2.1
    // The four tie points of the full scene are now two, too few for a tie. All that hangs on the
    // tie goes with it: items found only on C2.1 become unplaced and its elevation is left out.
    SiteModel m = buildSiteModel(s.input());
    EXPECT_TRUE(m.ties.empty());
    EXPECT_EQ(m.notes.size(), 2u) << "no ties note";
    std::vector<std::string> unplaced;
    for (const UnplacedItem& u : m.unplaced) {
        unplaced.push_back(u.description);
        if (u.sheet == "C2.1") {
            EXPECT_EQ(u.why, "drawn only on C2.1, which could not be carried onto the site frame");
        }
    }
    EXPECT_EQ(unplaced, (std::vector<std::string>{"MES-2 structure", "CB-1 structure",
                                                  "B-1 structure"}));
    for (const ElevationPoint& e : m.elevations) EXPECT_EQ(e.sheet, "C2.0");
}

TEST(BuildSiteModel, LandmarksItemsAndCounts) {
    sitescene::Scene s = sitescene::scene();
    SiteModel m = buildSiteModel(s.input());
    ASSERT_EQ(m.landmarks.size(), 4u);
    EXPECT_EQ(m.landmarks[0].kind, "wetland");
    EXPECT_EQ(m.landmarks[0].label, "Wetland");
    EXPECT_EQ(m.landmarks[1].kind, "setback");
    EXPECT_EQ(m.landmarks[1].label, "Wetland setback");
    EXPECT_EQ(m.landmarks[2].kind, "street");
    EXPECT_EQ(m.landmarks[2].label, "Main Street") << "once, though on two frame sheets";
    EXPECT_NEAR(m.landmarks[2].x, 300, 1e-9);
    EXPECT_NEAR(m.landmarks[2].y, 600, 1e-9);
    const Landmark& flag = m.landmarks[3];
    EXPECT_EQ(flag.kind, "conflict");
    EXPECT_EQ(flag.id, "C-01");
    EXPECT_EQ(flag.label, "Normal water level");
    EXPECT_EQ(flag.values, "110.50 vs 110.00");
    // The conflict sits at 3, 6 in on C2.1, so it lands at 3 * 20 + 90 = 150 and 6 * 20 + 60 = 180
    // ft.
    EXPECT_NEAR(flag.x, 3 * 20 + 90, 1e-9) << "placed through the tie, the survey being off";
    EXPECT_NEAR(flag.y, 6 * 20 + 60, 1e-9);

    ASSERT_EQ(m.placed.size(), 5u);
    EXPECT_EQ(m.placed[0].key, "POND 1");
    EXPECT_EQ(m.placed[0].sheet, "C1.0");
    EXPECT_NEAR(m.placed[0].x, 210, 1e-9);
    EXPECT_EQ(m.placed[1].sheet, "C2.1") << "CS-1's first location on a mapped sheet";
    EXPECT_NEAR(m.placed[1].x, 9 * 20 + 90, 1e-9);
    ASSERT_EQ(m.unplaced.size(), 1u);
    EXPECT_EQ(m.unplaced[0].n, 6);
    EXPECT_EQ(m.unplaced[0].sheet, "V-1");
    EXPECT_EQ(m.unplaced[0].why, "drawn only on V-1, which could not be carried onto the site frame");

    ASSERT_EQ(m.counts.size(), 2u) << "empty totals give no count";
    EXPECT_EQ(m.counts[0].category, "drainage");
    // Matches the five entries in placed; the sixth item, on V-1, is left out of the count.
    EXPECT_EQ(m.counts[0].placed, 5);
    EXPECT_EQ(m.counts[1].category, "reference");
    EXPECT_EQ(m.counts[1].placed, 0);
}

TEST(BuildSiteModel, TerrainFallsWithTheContoursAndTheBasinIsCarved) {
    sitescene::Scene s = sitescene::scene();
    SiteModel m = buildSiteModel(s.input());
    ASSERT_EQ(m.grid.nx, 150);
    ASSERT_EQ(m.grid.z.size(), 150u * 150u);
    // Finds the height at the grid point nearest to a position in feet. 150 points span 149 steps,
    // and rows follow one another: (210, 180) gives column 31 and row 41, so index 41 * 150 + 31 =
    // 6181.
    auto at = [&](double x, double y) {
        int c = static_cast<int>(std::lround(x / 1020 * 149));
        int r = static_cast<int>(std::lround(y / 660 * 149));
        return m.grid.z[r * 150 + c];
    };
    EXPECT_LT(at(600, 240), at(600, 360)) << "100 at 8 in down, 102 at 12 in down";
    EXPECT_FLOAT_EQ(at(210, 180), 99.5f) << "the pond's centre is its bottom";
    // The lowest height is the carved basin's bottom, below the lowest contour at 100.
    EXPECT_FLOAT_EQ(static_cast<float>(m.zmin), 99.5f);
    EXPECT_LE(m.zmax, 102);
}

TEST(BuildSiteModel, NoSharedScaleGivesTheEmptyModel) {
    sitescene::Scene s = sitescene::scene();
    // Moves one of the two 30 ft sheets to 40, which leaves no pair on the same scale.
    s.sheets[1].scale = "1\" = 40'";
    SiteModel m = buildSiteModel(s.input());
    EXPECT_TRUE(m.source.sheets.empty());
    EXPECT_EQ(m.source.feetPerInch, 0);
    EXPECT_EQ(m.bounds.x1, 1);
    EXPECT_EQ(m.grid.nx, 2);
    EXPECT_EQ(m.grid.z, std::vector<float>(4, 0.0f));
    EXPECT_FALSE(m.plate);
    EXPECT_FALSE(m.pondPlan);
    EXPECT_TRUE(m.elevations.empty() && m.placed.empty() && m.landmarks.empty());
    EXPECT_EQ(m.notes, (std::vector<std::string>{
                           "No two sheets share a stated scale, so there is no site frame to "
                           "build on and the walk is not offered for this set."}));
}

TEST(BuildSiteModel, DegeneratePondRingsStillGiveAFiniteModel) {
    // A ring drawn back and forth along one line (no area) and one that crosses itself.
    DrawnPolyline flat, bowTie;
    for (int i = 0; i < 16; ++i) {
        // Runs 0 to 7 and back to 0, so the second half retraces the first between 8 and 9.75 in
        // and encloses nothing.
        double t = i < 8 ? i : 15 - i;
        auto xy = sitescene::pageXY(8 + t * 0.25, 11);
        flat.pts.insert(flat.pts.end(), xy.begin(), xy.end());
        double a = 2 * M_PI * i / 16;
        // Traces a figure of eight whose two loops wind in opposite directions, so their signed
        // areas cancel although the ring has width and height.
        auto bow = sitescene::pageXY(9 + 2 * std::sin(a), 11 - 2 * std::sin(a) * std::cos(a));
        bowTie.pts.insert(bowTie.pts.end(), bow.begin(), bow.end());
    }
    for (DrawnPolyline* ring : {&flat, &bowTie}) {
        sitescene::Scene s = sitescene::scene();
        ring->len = polylineLength(ring->pts);
        // The ring replaces the sheet's other drawings, so no better outline can be picked in its
        // place.
        s.drawings[2] = {*ring};
        SiteModel m = buildSiteModel(s.input());
        ASSERT_TRUE(m.pondPlan);
        // Sizing to the tabulated area needs a ratio to the drawn one, and a drawn area of zero
        // would make it infinite. One such value would spread from the ring into the carved grid.
        for (double v : m.pondPlan->ring) ASSERT_TRUE(std::isfinite(v));
        for (float z : m.grid.z) ASSERT_TRUE(std::isfinite(z));
        // The lowest contour is 100, so a height below it can only come from the basin.
        EXPECT_LT(m.zmin, 100) << "the basin is still carved";
    }
}

TEST(BuildSiteModel, PositionsThatAreNotNumbersArePassedOver) {
    sitescene::Scene s = sitescene::scene();
    s.result.items[4].locs[0].inX = std::nan("");
    // Copied after its position was spoilt, so the copy has the bad location too, and then gets a
    // second one on C1.0. Appending a vector's own element is allowed even when the vector has to
    // grow.
    s.result.items.push_back(s.result.items[4]);
    s.result.items.back().locs.push_back(sitescene::locAt(0, "C1.0", std::nan(""), 2));
    s.pages[1].lines.push_back(sitescene::lineAt("103", std::nan(""), 5, 1));
    SiteModel m = buildSiteModel(s.input());
    ASSERT_EQ(m.ties.size(), 1u);
    // Still the four sound pairs: the locations without a number neither add a tie point nor spoil
    // the fit.
    EXPECT_EQ(m.ties[0].points, 4);
    for (float z : m.grid.z) ASSERT_TRUE(std::isfinite(z));
}
