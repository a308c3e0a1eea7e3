// The pure steps the site model is built from, in the order buildSiteModel runs them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/regex.hpp"
#include "site/model/site_model.hpp"

namespace tessary {

// Feet per inch of a scale text ("1\" = 30'" → 30, "1/4\" = 1'-0\"" → 0.25); none when the
// text states no scale or its inch side is 0.
std::optional<double> feetPerInch(std::string_view scale);

// Grading sheets are the only ones whose drawing the model reads (contours and the pond).
bool isGradingSheet(const Sheet& sheet);

struct SheetInches {
    double inX = 0, inY = 0;
};
// A page-space point in inches right and down from the top-left corner of the displayed sheet.
SheetInches sheetInches(const PageModel& page, double x, double y);
// The centre of a text line in sheet inches.
SheetInches lineInches(const PageModel& page, const TextLine& line);

struct FramePoint {
    double x = 0, y = 0;
};

// How the sheets sit on the site frame: the frame sheets at F with no offset, tied sheets at
// their own scale plus the tie's offset.
class SiteFrame {
public:
    SiteFrame(double feetPerInch, std::vector<int> framePages);
    void tie(int page, double sheetFeetPerInch, double dx, double dy);

    double feetPerInch() const { return f_; }
    const std::vector<int>& framePages() const { return framePages_; }
    bool isFrame(int page) const;
    bool isMapped(int page) const { return placements_.count(page) > 0; }
    // Mapped pages in page order.
    std::vector<int> mappedPages() const;
    std::optional<FramePoint> toFrame(int page, double inX, double inY) const;

private:
    struct Placement {
        double scale, dx, dy;
    };
    double f_;
    std::vector<int> framePages_;
    std::map<int, Placement> placements_;
};

struct FrameChoice {
    double feetPerInch = 0;
    std::vector<int> pages;  // frame sheets, page order; fewer than 2 means no frame
};
// The largest group of scaled sheets sharing a value; on equal sizes the value met first.
FrameChoice chooseFrame(const std::vector<Sheet>& sheets);

// The sheet the walk opens on: SITE PLAN, else SITE or PAVING, else the first frame sheet.
Plate choosePlate(const std::vector<Sheet>& sheets, const FrameChoice& frame,
                  int indexPageCount);

// A sheet of another scale carried onto the frame through items shown on both; none when
// fewer than 3 items agree or they agree too loosely.
std::optional<SheetTie> tieSheet(const std::vector<Item>& items, int page,
                                 const std::string& label, double sheetFeetPerInch,
                                 double frameFeetPerInch, const std::vector<int>& framePages);

// Contour labels and spot elevations on every mapped sheet, placed on the frame.
std::vector<ElevationPoint> elevationLabels(const std::vector<PageModel>& pages,
                                            const std::vector<Sheet>& sheets,
                                            const SiteFrame& frame);

struct ElevationBand {
    double low = 0, high = 0;
};
// The band of plausible site elevations: the longest evenly spaced run of contour values,
// one interval wider on each side.
ElevationBand elevationBand(std::vector<double> contourValues,
                            const std::vector<double>& spotValues);
bool inBand(const ElevationBand& band, double z);

// Labelled contour polylines of the grading sheets on the frame.
std::vector<ContourLine> contourLines(const SiteInput& input, const SiteFrame& frame,
                                      const std::vector<ElevationPoint>& elevations);

// The number the first matching line carries: over all pages and lines in order, the first
// upper-cased line text matching `pattern` whose first group holds a 2–3 digit number.
std::optional<double> findPageNumber(const std::vector<PageModel>& pages, const Regex& pattern);

struct PondFacts {
    std::optional<double> bottom;
    std::optional<double> dhw;
    std::optional<double> retentionArea;
    std::optional<Location> callout;  // the pond call-out's first location on a frame sheet
};
PondFacts pondFacts(const SiteInput& input, const SiteFrame& frame);

// The pond's drawn outline from a grading sheet off the frame, moved to where the frame
// sheets call the pond out and sized to the tabulated retention area.
std::optional<PondPlan> pondOutline(const SiteInput& input, const SiteFrame& frame,
                                    const ElevationBand& band, const PondFacts& facts);

// Heights sampled from the kept elevations and every m-th vertex of each contour line.
struct TerrainSample {
    double x, y, z;
};
std::vector<TerrainSample> terrainSamples(const std::vector<ElevationPoint>& elevations,
                                          const std::vector<ContourLine>& contours);
// An n × n grid of inverse-distance heights over the bounds, searched bucket by bucket,
// with the pond basin carved in when the pond's bottom is known.
SiteGrid terrainGrid(const std::vector<TerrainSample>& samples, const SiteBounds& bounds, int n,
                     const std::optional<PondPlan>& pondPlan, double feetPerInch);
// Distance from a point to a closed ring, negative inside (even-odd rule).
double signedDistanceToRing(const std::vector<double>& ring, double x, double y);

// Streets, wetland and setback texts of the frame sheets, then the conflicts' flags.
std::vector<Landmark> siteLandmarks(const SiteInput& input, const SiteFrame& frame);

struct SiteItems {
    std::vector<PlacedItem> placed;
    std::vector<UnplacedItem> unplaced;
};
SiteItems placeItems(const std::vector<Item>& items, const SiteFrame& frame);
std::vector<CategoryCount> categoryCounts(const std::vector<CategoryTotal>& totals,
                                          const std::vector<PlacedItem>& placed);

// Lower case, then every word character at the start or after white space or a hyphen upper
// case ("HERON POINT-DRIVE" → "Heron Point-Drive").
std::string nameCase(std::string_view text);

// The notes' texts.
std::string frameNote(const SiteSource& source, const std::string& plateLabel);
std::string tiesNote(const std::vector<SheetTie>& ties);
std::string pondNote(const PondPlan& plan, const std::string& calloutSheet);
std::string noPondNote();
std::string noFrameNote();

} // namespace tessary
