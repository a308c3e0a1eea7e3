// The Site model: a plan-view model of the site on one frame in feet, built from the scaled
// sheets' text, drawing and the takeoff result. A plain value that refers to nothing else.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "page/page_model.hpp"
#include "result/takeoff.hpp"
#include "drawing/drawn_polyline.hpp"

namespace tessary {

inline constexpr int kSiteGridPoints = 150;

struct SiteSource {
    std::vector<std::string> sheets;  // frame sheet labels, page order
    double feetPerInch = 0;
};

struct SiteBounds {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct SiteGrid {
    int nx = 2, ny = 2;
    std::vector<float> z = std::vector<float>(4, 0.0f);  // row-major, row 0 along the top edge
};

struct ElevationPoint {
    double x = 0, y = 0, z = 0;
    std::string kind;  // "contour" or "spot"
    std::string sheet;
};

struct ContourLine {
    double z = 0;
    std::vector<double> pts;  // x0, y0, x1, y1, … in site feet
    std::string sheet;
};

struct Pond {
    double z = 0;
    std::vector<double> ring;
    std::optional<double> bottom;
    std::optional<double> dhw;
};

struct PlacedItem {
    int n = 0;
    std::string key, mark, category, description;
    double quantity = 0;
    std::string unit;
    bool quantityKnown = true;
    std::string work, status, sheet;
    double x = 0, y = 0;
};

struct UnplacedItem {
    int n = 0;
    std::string description, sheet, why, category;
    double quantity = 0;
    std::string unit;
    bool quantityKnown = true;
    std::string work;
};

struct CategoryCount {
    std::string category, label, display;
    int placed = 0;
};

struct Plate {
    std::string label;
    int page = 0;
    int overlayPage = 0;
    double widthFt = 0, heightFt = 0;
};

struct Landmark {
    std::string kind;  // "street", "wetland", "setback" or "conflict"
    std::string id;    // conflicts only
    std::string label;
    std::string headline;  // conflicts only
    double x = 0, y = 0;
    std::string values;  // conflicts only
};

struct PondPlan {
    std::vector<double> ring;  // site feet, the closing edge implied
    std::optional<double> areaSF;
    std::optional<double> bottom;
    std::string source;
};

struct SheetTie {
    std::string sheet;
    double fromFeetPerInch = 0;
    double dx = 0, dy = 0;
    int points = 0;
    double residualFt = 0;
    std::string via;
};

struct SiteModel {
    SiteSource source;
    SiteBounds bounds;
    SiteGrid grid;
    double zmin = 0, zmax = 0;
    std::vector<ElevationPoint> elevations;
    std::vector<ContourLine> contours;
    std::optional<Pond> pond;
    std::vector<PlacedItem> placed;
    std::vector<UnplacedItem> unplaced;
    std::vector<CategoryCount> counts;
    std::vector<std::string> notes;
    std::optional<Plate> plate;
    std::vector<Landmark> landmarks;
    std::optional<PondPlan> pondPlan;
    std::vector<SheetTie> ties;
};

// What the builder reads. The drawing of a page comes already turned into joined polylines
// (joinPolylines of what a PolylineReader made of its operators, one operator at a time), so no
// page's operator list needs to be held whole.
struct SiteInput {
    const std::vector<PageModel>& pages;    // by page index
    const std::vector<Sheet>& sheets;       // by page index
    const TakeoffResult& result;
    const std::map<int, std::vector<DrawnPolyline>>& drawings;  // page → joined polylines
    int grid = kSiteGridPoints;
};

SiteModel buildSiteModel(const SiteInput& input);

} // namespace tessary
