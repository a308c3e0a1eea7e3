// Contour lines: long polylines of the grading sheets, each given the elevation of the contour
// label that sits on it.
#include <cmath>
#include <limits>

#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

constexpr std::size_t kMinContourPoints = 12;
constexpr double kMinContourLength = 200;  // page units
constexpr double kLabelReach = 0.35;       // × feet per inch

} // namespace

std::vector<ContourLine> contourLines(const SiteInput& input, const SiteFrame& frame,
                                      const std::vector<ElevationPoint>& elevations) {
    const double reach = kLabelReach * frame.feetPerInch();
    std::vector<ContourLine> out;
    for (int page : frame.mappedPages()) {
        auto drawing = input.drawings.find(page);
        if (drawing == input.drawings.end() || page >= static_cast<int>(input.pages.size()) ||
            !isGradingSheet(input.sheets[page]))
            continue;
        std::vector<std::vector<double>> lines;  // kept polylines in frame feet
        for (const DrawnPolyline& line : drawing->second) {
            if (line.pts.size() / 2 < kMinContourPoints || !(line.len > kMinContourLength))
                continue;
            std::vector<double> pts;
            pts.reserve(line.pts.size());
            for (std::size_t i = 0; i + 1 < line.pts.size(); i += 2) {
                SheetInches at = sheetInches(input.pages[page], line.pts[i], line.pts[i + 1]);
                FramePoint p = *frame.toFrame(page, at.inX, at.inY);
                pts.push_back(p.x);
                pts.push_back(p.y);
            }
            lines.push_back(std::move(pts));
        }
        const std::string& label = input.sheets[page].label;
        for (const ElevationPoint& e : elevations) {
            if (e.kind != "contour" || e.sheet != label) continue;
            const std::vector<double>* nearest = nullptr;
            double best = std::numeric_limits<double>::infinity();
            for (const std::vector<double>& pts : lines) {
                for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
                    double d = std::hypot(pts[i] - e.x, pts[i + 1] - e.y);
                    if (d < best) {
                        best = d;
                        nearest = &pts;
                    }
                }
            }
            if (nearest && best < reach) out.push_back({e.z, *nearest, label});
        }
    }
    return out;
}

} // namespace tessary
