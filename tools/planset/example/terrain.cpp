/*
 * Computes ground elevations by stacking simple shapes on a sloping plane. The existing surface
 * adds an undulation and the wetland dip. The proposed one leaves the undulation out, blends in
 * the pad, lowers the inlets and applies the pond last, so that it cuts through the rest.
 */
#include "terrain.hpp"

#include <algorithm>
#include <cmath>

#include "site.hpp"

namespace planset::example {

namespace {

double plane(Vec p) {
    return 120.6 - 0.008 * (820 - p.x) - 0.009 * (p.y - 168);
}

double wetlandDip(Vec p) {
    const double d = std::hypot((p.x - 175) / 100, (p.y - 360) / 160);
    return -5.0 * (1 - smoothstep(0.35, 1.25, d));
}

// Surveyed ground is never quite a plane.
double undulation(Vec p) {
    return 0.35 * std::sin(p.x / 70) * std::sin(p.y / 55);
}

double buildingPad(Vec p, double ground) {
    const Vec lo = site::kBuildingMin, hi = site::kBuildingMax;
    // Both distances are zero inside the footprint, so the pad is level to 8 ft outside it and has
    // faded out at 30 ft.
    const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
    const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
    const double w = 1 - smoothstep(8, 30, std::hypot(dx, dy));
    return ground + (site::kPadElevation - ground) * w;
}

double inletSags(Vec p) {
    double sag = 0;
    for (const site::Structure& s : site::stormStructures())
        if (s.kind == site::StructureKind::Inlet) {
            const double r = length(p - s.at) / 14;
            sag -= 0.45 * std::exp(-r * r);
        }
    return sag;
}

// The pond: a flat-dished bottom inside the toe, 4:1 side slopes to the top of bank and a
// berm where the ground outside falls away.
double pond(Vec p, double ground) {
    const double d = distanceToSegment(p, site::kPondAxisA, site::kPondAxisB);
    const double toe = site::kPondToeRadius;
    const double dish = d < toe ? 0.4 * (1 - (d / toe) * (d / toe)) : 0;
    const double bowl = site::kPondBottom + std::max(0.0, d - toe) / 4 - dish;
    const double berm = site::kPondTopOfBank - std::max(0.0, d - (toe + 48)) / 3;
    // max() lifts low ground to the berm, then min() cuts the bowl. With ground at 112 and d = 66,
    // the bowl is at 115 and the berm at 114, so the result is 114.
    return std::min(bowl, std::max(ground, berm));
}

} // namespace

double existingGround(Vec p) {
    return plane(p) - 0.3 + undulation(p) + wetlandDip(p);
}

double proposedGround(Vec p) {
    const double ground = plane(p) + wetlandDip(p);
    return pond(p, buildingPad(p, ground) + inletSags(p));
}

} // namespace planset::example
