/*
 * Prints the tag of each storm structure and the call-out of each pipe through a viewport. Both
 * passes read the tables of the site, convert positions from site feet to sheet coordinates and
 * then draw. Rim and grate elevations come from proposedGround(), so they follow the grading,
 * while inverts come from the table.
 */
#include "storm_labels.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "site.hpp"
#include "terrain.hpp"

namespace planset::example {

namespace {

constexpr double kTagSize = 7;
constexpr double kPipeSize = 6.5;

std::vector<std::string> tagLines(const site::Structure& s) {
    const std::string invert = fmt::format("INV = {:.2f}", s.invert);
    switch (s.kind) {
    case site::StructureKind::Inlet:
        return {s.mark, "TYPE C INLET", fmt::format("GRATE = {:.2f}", proposedGround(s.at)),
                invert};
    case site::StructureKind::Manhole:
        return {s.mark, fmt::format("RIM = {:.2f}", proposedGround(s.at)), invert};
    case site::StructureKind::ControlStructure:
        return {s.mark, "CONTROL STRUCTURE", "TOP = 113.75", "WEIR CREST = 110.50", invert};
    case site::StructureKind::EndSection:
        return {s.mark, invert};
    }
    return {s.mark};
}

// Which side of the pipe its call-out goes, in site feet (so the text clears the tags).
Vec calloutOffset(const site::PipeRun& run) {
    const site::Structure& a = site::structure(run.from);
    const site::Structure& b = site::structure(run.to);
    // Vertical runs are settled first, because a shift in y would only slide the text along such a
    // pipe.
    if (std::abs(a.at.x - b.at.x) < 1) return {-6, 0}; // vertical runs: west of the pipe
    if (a.at.y < 360 && b.at.y < 360) return {0, 6};   // first aisle: south of the pipe
    if (run.from == "CS-1") return {0, 7};
    return {0, -5};
}

} // namespace

void labelStormStructures(Canvas& canvas, const Viewport& view, bool onlyPondSheet) {
    canvas.fillColor(ink::kBlack);
    for (const site::Structure& s : site::stormStructures()) {
        if (onlyPondSheet && !s.onPondSheet) continue;
        const Vec label = view.toSheet(s.label);
        const Vec at = view.toSheet(s.at);
        const std::vector<std::string> lines = tagLines(s);
        labelBlock(canvas, label, lines, kTagSize, Font::HelveticaBold, Font::Helvetica, true);
        const double half = textWidthOf(s.mark, kTagSize, Font::HelveticaBold) / 2 + 2;
        // The leader starts 2 units beyond the end of the mark, on the side facing the structure.
        // The width is measured with the size and bold font given to labelBlock(), so change them
        // together.
        const Vec start = label + Vec{at.x < label.x ? -half : half, 0};
        leader(canvas, start, at);
    }
}

void labelStormPipes(Canvas& canvas, const Viewport& view, bool onlyPondSheet) {
    canvas.fillColor(ink::kBlack);
    for (const site::PipeRun& run : site::stormPipes()) {
        const site::Structure& a = site::structure(run.from);
        const site::Structure& b = site::structure(run.to);
        // One flagged end is enough: MH-2 to MES-1 is labelled on the pond sheet although the tag
        // of MH-2 is not.
        if (onlyPondSheet && !(a.onPondSheet || b.onPondSheet)) continue;
        const double slope = (a.invert - b.invert) / run.feet * 100;
        const std::string text =
            fmt::format("{} LF OF {}\" RCP (S={:.2f}%)", run.feet, run.inches, slope);
        double angle = view.angleOf(b.at - a.at);
        // Folds the angle into the range above -90 and up to 90, so the text does not read upside
        // down. A run drawn at 180 becomes 0.
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
        const Vec middle = lerp(a.at, b.at, 0.5) + calloutOffset(run);
        maskedText(canvas, view.toSheet(middle), kPipeSize, text, angle);
    }
}

} // namespace planset::example
