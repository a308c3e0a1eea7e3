// The pond outline: a closed ring on a grading sheet off the frame that carries one of the
// lowest contour labels, moved to the frame sheets' pond call-out and sized to the retention
// area the site data table gives.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/text.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

constexpr std::size_t kMinRingPoints = 14;
constexpr double kRingGap = 2;       // × the sheet's feet per inch
constexpr double kLabelReach = 0.35; // × the sheet's feet per inch
constexpr double kLowLabels = 3;     // feet above the band's low bound

struct RingLabel {
    double z;
    double x, y;  // the sheet's own feet
};

// Rings of the sheet in its own feet: sheet inches × c, no offset.
std::vector<std::vector<double>> candidateRings(const std::vector<DrawnPolyline>& drawing,
                                                const PageModel& page, double c) {
    std::vector<std::vector<double>> rings;
    for (const DrawnPolyline& line : drawing) {
        if (line.pts.size() / 2 < kMinRingPoints) continue;
        std::vector<double> ring;
        ring.reserve(line.pts.size());
        for (std::size_t i = 0; i + 1 < line.pts.size(); i += 2) {
            SheetInches at = sheetInches(page, line.pts[i], line.pts[i + 1]);
            ring.push_back(at.inX * c);
            ring.push_back(at.inY * c);
        }
        std::size_t n = ring.size();
        if (std::hypot(ring[n - 2] - ring[0], ring[n - 1] - ring[1]) <= kRingGap * c)
            rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<RingLabel> lowLabels(const PageModel& page, double c, const ElevationBand& band) {
    static const Regex contour(R"(^\d{2,3}$)");
    std::vector<RingLabel> labels;
    for (const TextLine& line : page.lines) {
        std::string text = trim(line.text);
        if (!contour.test(text)) continue;
        double z = std::strtod(text.c_str(), nullptr);
        if (z < band.low || z > band.low + kLowLabels) continue;
        SheetInches at = lineInches(page, line);
        labels.push_back({z, at.inX * c, at.inY * c});
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const RingLabel& a, const RingLabel& b) { return a.z < b.z; });
    return labels;
}

const std::vector<double>* ringAtLabel(const std::vector<std::vector<double>>& rings,
                                       const RingLabel& label, double reach) {
    const std::vector<double>* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& ring : rings) {
        for (std::size_t i = 0; i + 1 < ring.size(); i += 2) {
            double d = std::hypot(ring[i] - label.x, ring[i + 1] - label.y);
            if (d < best) {
                best = d;
                nearest = &ring;
            }
        }
    }
    return best < reach ? nearest : nullptr;
}

double ringArea(const std::vector<double>& ring) {
    double twice = 0;
    std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        twice += ring[2 * i] * ring[2 * j + 1] - ring[2 * j] * ring[2 * i + 1];
    }
    return std::fabs(twice) / 2;
}

} // namespace

std::optional<PondPlan> pondOutline(const SiteInput& input, const SiteFrame& frame,
                                    const ElevationBand& band, const PondFacts& facts) {
    std::vector<double> outline;
    std::string source;
    for (const auto& [page, drawing] : input.drawings) {
        if (frame.isFrame(page) || page >= static_cast<int>(input.pages.size()) ||
            page >= static_cast<int>(input.sheets.size()))
            continue;
        const Sheet& sheet = input.sheets[page];
        std::optional<double> c = sheet.scale ? feetPerInch(*sheet.scale) : std::nullopt;
        if (!c || *c == 0 || !isGradingSheet(sheet)) continue;
        const PageModel& pageModel = input.pages[page];
        std::vector<std::vector<double>> rings = candidateRings(drawing, pageModel, *c);
        for (const RingLabel& label : lowLabels(pageModel, *c, band)) {
            if (const std::vector<double>* ring = ringAtLabel(rings, label, kLabelReach * *c)) {
                outline = *ring;
                source = sheet.label;
                break;
            }
        }
        if (!outline.empty()) break;
    }
    if (outline.empty() || !facts.callout) return std::nullopt;

    const std::size_t n = outline.size() / 2;
    double cx = 0, cy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        cx += outline[2 * i];
        cy += outline[2 * i + 1];
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    const double area = ringArea(outline);
    // A retention area that is missing, zero or negative keeps the drawn size.
    const double k = facts.retentionArea && *facts.retentionArea > 0 && area > 1
                         ? std::sqrt(*facts.retentionArea / area)
                         : 1.0;
    const double f = frame.feetPerInch();
    const double ax = facts.callout->inX * f, ay = facts.callout->inY * f;
    PondPlan plan;
    plan.ring.reserve(outline.size());
    for (std::size_t i = 0; i < n; ++i) {
        plan.ring.push_back(ax + (outline[2 * i] - cx) * k);
        plan.ring.push_back(ay + (outline[2 * i + 1] - cy) * k);
    }
    plan.areaSF = facts.retentionArea;
    plan.bottom = facts.bottom;
    plan.source = source;
    return plan;
}

} // namespace tessary
