// Lot F and its surroundings as built up on every plan sheet, in site feet: x east, y south,
// measured from the top-left corner of the 1" = 30' sheets (so those sheets show the site at
// x / 30, y / 30 inches). Each plan sheet draws these features through its own viewport.
#pragma once

#include <string>
#include <vector>

#include "geometry.hpp"

namespace planset::example::site {

// Building and pad.
constexpr Vec kBuildingMin{590, 186};
constexpr Vec kBuildingMax{714, 286};
constexpr double kPadElevation = 119.2;

// The wet pond: a stadium around the axis A–B, bottom at the toe, 4:1 side slopes.
constexpr Vec kPondAxisA{370, 395};
constexpr Vec kPondAxisB{430, 395};
constexpr double kPondToeRadius = 22;
constexpr double kPondTopRadius = 62;
constexpr double kPondBottom = 104.0;
constexpr double kPondTopOfBank = 114.0;

// Rights of way and pavement.
constexpr double kLakeshoreNorthRow = 560, kLakeshoreSouthRow = 620;
constexpr double kLakeshoreNorthEdge = 572, kLakeshoreSouthEdge = 608;
constexpr double kHeronWestRow = 820, kHeronEastRow = 880;
constexpr double kHeronWestEdge = 832, kHeronEastEdge = 868;

// Parking field: one single row against the sidewalk, one double row, two aisles.
constexpr double kParkingWest = 520, kParkingEast = 790;
constexpr double kSidewalkNorth = 286, kCurbFront = 304;
constexpr double kRowAEnd = 322, kAisle1End = 346, kRowB2End = 382;
constexpr double kAisle2End = 406;
constexpr double kStall = 9;
constexpr double kLakeshoreDriveWest = 664, kLakeshoreDriveEast = 688;

enum class StructureKind { Inlet, Manhole, ControlStructure, EndSection };

struct Structure {
    std::string mark;
    StructureKind kind;
    Vec at;            // the structure itself
    Vec label;         // middle of its tag text
    double invert = 0; // outlet invert
    bool onPondSheet = false;
};

// The storm structures placed on the grading plan, in drainage order.
const std::vector<Structure>& stormStructures();
const Structure& structure(const std::string& mark);

struct PipeRun {
    std::string from, to;
    int inches = 15;
    int feet = 0; // the length written on the plan
};
const std::vector<PipeRun>& stormPipes();

// Boundaries and outlines.
Polyline lotBoundary();
Polyline buildingFootprint();
Polyline pondRing(double radius); // the stadium at `radius` from the pond axis
Polyline wetlandLine();
Polyline wetlandSetbackLine(); // 25 ft off the wetland line, where it lies on the lot
Polyline parkingOutline();     // back of curb around the parking field and its drives
Polyline frontSidewalk();

// Lines of the parking field: stall stripes of the three rows.
std::vector<std::pair<Vec, Vec>> stallStripes();
// The four accessible stalls (middles), next to the entrance.
std::vector<Vec> accessibleStalls();

// Utilities.
Polyline waterMain();       // tap to FH-1
Polyline waterBranch();     // tee to FH-2
Polyline sanitaryLateral(); // building to the manhole in Heron Point Drive
constexpr Vec kHydrant1{796, 200};
constexpr Vec kHydrant2{534, 414};

// Existing trees: position, trunk diameter (inches), species word, kept or removed, and for a
// few of them the call-out written beside them on the tree preservation plan.
struct Tree {
    Vec at;
    int dbh = 12;
    std::string species;
    bool remains = true;
    std::string callout{};
};
const std::vector<Tree>& trees();

// Soil borings located by the surveyor.
struct Boring {
    std::string mark;
    Vec at;
};
const std::vector<Boring>& borings();

} // namespace planset::example::site
