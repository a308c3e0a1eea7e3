// The terrain grid: bucketed inverse-distance heights, the pond basin, the ring distance.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "site/model/site_steps.hpp"

using namespace tessary;

namespace {

// The grid point's height as the rule states it, visiting every sample for every radius.
double directHeight(const std::vector<TerrainSample>& samples, double b, double x, double y,
                    double fallback) {
    for (int r = 1; r <= 39; r += 2) {
        double sw = 0, swz = 0;
        for (const TerrainSample& s : samples) {
            if (std::fabs(std::floor(s.x / b) - std::floor(x / b)) > r ||
                std::fabs(std::floor(s.y / b) - std::floor(y / b)) > r)
                continue;
            double w = 1 / ((s.x - x) * (s.x - x) + (s.y - y) * (s.y - y) + 1);
            sw += w;
            swz += w * s.z;
        }
        if (sw > 0) return swz / sw;
    }
    return fallback;
}

} // namespace

TEST(TerrainGrid, BucketSearchAgreesWithTheDirectRule) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-300, 1400), y(-200, 800), z(90, 130);
    SiteBounds bounds{0, 0, 1020, 660};
    // Clusters and lone samples, some off the bounds, so that radii from 1 to 39 are all met.
    std::vector<TerrainSample> samples;
    for (int i = 0; i < 40; ++i) samples.push_back({x(random) / 4, y(random) / 4, z(random)});
    for (int i = 0; i < 12; ++i) samples.push_back({x(random), y(random), z(random)});
    samples.push_back({5000, 5000, 500});
    double fallback = 0;
    for (const TerrainSample& s : samples) fallback += s.z / samples.size();

    const int n = 41;
    SiteGrid grid = terrainGrid(samples, bounds, n, std::nullopt, 30);
    const double b = 1020.0 / 40;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            double gx = 1020.0 * c / (n - 1), gy = 660.0 * r / (n - 1);
            ASSERT_FLOAT_EQ(grid.z[r * n + c],
                            static_cast<float>(directHeight(samples, b, gx, gy, fallback)))
                << "row " << r << " column " << c;
        }
    }
}

TEST(TerrainGrid, FarSamplesGiveTheMeanAndNoSamplesGiveZero) {
    SiteBounds bounds{0, 0, 400, 400};
    SiteGrid far = terrainGrid({{-5000, 0, 10}, {-5000, 10, 20}}, bounds, 3, std::nullopt, 30);
    EXPECT_EQ(far.z, std::vector<float>(9, 15.0f));
    SiteGrid none = terrainGrid({}, bounds, 3, std::nullopt, 30);
    EXPECT_EQ(none.z, std::vector<float>(9, 0.0f));
}

TEST(TerrainGrid, PondBasin) {
    // Grid points on whole feet; a square pond from (50, 50) to (90, 90), bottom 100, ground 120.
    SiteBounds bounds{0, 0, 149, 149};
    PondPlan pond;
    pond.ring = {50, 50, 90, 50, 90, 90, 50, 90};
    pond.bottom = 100;
    std::vector<TerrainSample> flat = {{75, 10, 120}};
    SiteGrid grid = terrainGrid(flat, bounds, 150, pond, 30);
    auto at = [&](int x, int y) { return grid.z[y * 150 + x]; };
    EXPECT_FLOAT_EQ(at(70, 70), 100) << "inside";
    EXPECT_FLOAT_EQ(at(50, 70), 100) << "exactly on the ring";
    EXPECT_FLOAT_EQ(at(90, 90), 100) << "on a corner";
    EXPECT_FLOAT_EQ(at(100, 70), 100 + 20 * 0.5f * 0.5f * 2) << "halfway across the 20 ft band";
    EXPECT_FLOAT_EQ(at(110, 70), 120) << "at the band's edge";
    EXPECT_FLOAT_EQ(at(140, 140), 120);

    pond.bottom.reset();
    SiteGrid uncarved = terrainGrid(flat, bounds, 150, pond, 30);
    EXPECT_EQ(uncarved.z, std::vector<float>(150 * 150, 120.0f)) << "no bottom, no basin";
}

TEST(TerrainGrid, RingDistanceIsNegativeInsideByTheEvenOddRule) {
    std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
    EXPECT_DOUBLE_EQ(signedDistanceToRing(square, 5, 5), -5);
    EXPECT_DOUBLE_EQ(signedDistanceToRing(square, 13, 14), 5) << "from the corner";
    EXPECT_DOUBLE_EQ(signedDistanceToRing(square, 5, 12), 2);
    EXPECT_DOUBLE_EQ(signedDistanceToRing(square, 0, 5), 0) << "on the closing edge";
    // A bow tie crosses itself: its two lobes are inside, the point past the crossing is not.
    std::vector<double> bowTie = {0, 0, 10, 10, 10, 0, 0, 10};
    EXPECT_LT(signedDistanceToRing(bowTie, 1, 5), 0);
    EXPECT_GT(signedDistanceToRing(bowTie, 5, 1), 0);
    // A ring with no area has no inside and no division by zero.
    std::vector<double> flat = {0, 0, 10, 0, 20, 0, 10, 0};
    EXPECT_DOUBLE_EQ(signedDistanceToRing(flat, 5, 3), 3);
}

TEST(TerrainSamples, ElevationsThenEveryMthContourVertex) {
    ContourLine longLine{110, {}, "C2.0"};
    for (int i = 0; i < 130; ++i) {
        longLine.pts.push_back(i);
        longLine.pts.push_back(0);
    }
    ContourLine shortLine{111, {0, 5, 1, 5, 2, 5, 3, 5, 4, 5}, "C2.0"};
    std::vector<TerrainSample> samples =
        terrainSamples({{1, 2, 105.5, "spot", "C2.0"}}, {longLine, shortLine});
    // 1 elevation, 130 / 2 vertices of the long line (m = 2), vertices 0, 2, 4 of the short one.
    ASSERT_EQ(samples.size(), 1u + 65u + 3u);
    EXPECT_DOUBLE_EQ(samples[0].z, 105.5);
    EXPECT_DOUBLE_EQ(samples[2].x, 2);
    EXPECT_DOUBLE_EQ(samples.back().x, 4);
    EXPECT_DOUBLE_EQ(samples.back().z, 111);
}
