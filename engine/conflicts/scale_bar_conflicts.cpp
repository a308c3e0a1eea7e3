// A sheet's stated engineering scale checked against the graphic scale bar drawn on it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"
#include "conflicts/conflicts.hpp"
#include "conflicts/sheet_of_page.hpp"

namespace tessary {

namespace {

// Feet per inch of a scale written one inch to F feet; none for any other scale.
std::optional<double> statedFeetPerInch(const std::string& scale) {
    static const Regex engineering(
        "(\\d+)\\s*(?:\"|''|IN\\.?)\\s*=\\s*(\\d+(?:\\.\\d+)?)\\s*(?:'|FT)", "i");
    auto m = engineering.search(scale);
    if (!m) return std::nullopt;
    // The search may start inside a fraction: in 1/4" = 1' it finds 4" = 1', and the 4 rules it
    // out. Architectural scales like this are thus left alone.
    if (std::strtod(std::string(m->group(1)).c_str(), nullptr) != 1) return std::nullopt;
    double feet = std::strtod(std::string(m->group(2)).c_str(), nullptr);
    // A scale of one inch to no feet states nothing a bar could be measured against.
    if (!(feet > 0) || !std::isfinite(feet)) return std::nullopt;
    return feet;
}

bool isBarCaption(const std::string& text) {
    static const Regex caption("^(GRAPHIC\\s+)?SCALE(\\s+IN\\s+FEET)?(\\s*\\(IN FEET\\))?$", "i");
    if (!caption.test(text)) return false;
    // Both additions in the pattern are optional, so a lone SCALE gets through it and has to be
    // refused here. GRAPHIC SCALE and SCALE IN FEET are accepted.
    const std::string upper = toUpper(text);
    return upper != "SCALE" && upper != "SCALE:";
}

// One number printed along the bar, with the horizontal centre of its text in page units.
struct BarMark {
    double value;
    double x;
};

// The bar's numbers beside caption C: one position per value, the later line's for a repeat.
std::vector<BarMark> barMarks(const PageModel& page, const YIndex& byY, const TextLine& caption) {
    static const Regex barNumber("^\\d{1,4}$");
    // The search band grows with the caption's text: a caption of size 10 looks 40 units up and 40
    // down.
    const double reach = 4 * caption.size;
    const double captionX = (caption.x0 + caption.x1) / 2;
    std::vector<BarMark> marks;
    // Keeps lines that are level, allowing for a tilt that rounds to zero, and whose centre lies
    // within 260 units to either side of the caption's centre.
    auto onBar = [&](int i) {
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        return roundHalfUp(line.angle) == 0 && std::fabs(line.y - caption.y) <= reach &&
               std::fabs((line.x0 + line.x1) / 2 - captionX) <= 260;
    };
    for (int i : byY.between(caption.y - reach, caption.y + reach, onBar)) {
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        const double centreX = (line.x0 + line.x1) / 2;
        const std::string text = trim(line.text);
        // Only a line that is wholly one to four digits is a mark. "40 FT" or "1,000" is passed
        // over.
        if (!barNumber.test(text)) continue;
        const double value = std::strtod(text.c_str(), nullptr);
        auto held = std::find_if(marks.begin(), marks.end(),
                                 [&](const BarMark& m) { return m.value == value; });
        // Overwriting instead of adding keeps the values distinct, and scaleBarConflicts relies on
        // this when it takes the number of marks as the number of different values.
        if (held != marks.end())
            held->x = centreX;
        else
            marks.push_back({value, centreX});
    }
    return marks;
}

// Page units per foot of a straight line fitted through (value, x); none when the marks do not
// spread along the bar from left to right.
std::optional<double> fittedSlope(const std::vector<BarMark>& marks) {
    // Least squares with the value as the free variable. Marks 0, 20 and 40 at x 100, 172 and 244
    // have means 20 and 172, so num is 2880, den is 800 and the slope is 3.6 units per foot.
    double meanV = 0, meanX = 0;
    for (const BarMark& m : marks) {
        meanV += m.value;
        meanX += m.x;
    }
    meanV /= static_cast<double>(marks.size());
    meanX /= static_cast<double>(marks.size());
    double num = 0, den = 0;
    for (const BarMark& m : marks) {
        num += (m.value - meanV) * (m.x - meanX);
        den += (m.value - meanV) * (m.value - meanV);
    }
    // No spread in the values means no slope, and the division below would be by zero.
    if (den == 0) return std::nullopt;
    double k = num / den;
    // A slope of zero or less means the numbers do not grow to the right. Written as a negated
    // test, it turns away NaN as well.
    if (!(k > 0) || !std::isfinite(k)) return std::nullopt;
    return k;
}

// Writes up one mismatch, with the title block's value first and the bar's second. The sheet must
// have a scale, since it is dereferenced at once; scaleBarConflicts checks that beforehand.
Conflict scaleConflict(const PageModel& page, const Sheet& sheet, const TextLine& caption,
                       double stated, double measured, double ratio) {
    const std::string& scale = *sheet.scale;
    const std::string f = shortest(stated);
    const std::string m = shortest(roundHalfUp(measured));
    // The error is relative to the stated scale: 20 stated and 30 measured is a ratio of 1.5,
    // shown as 50%.
    const std::string p = shortest(roundHalfUp(std::fabs((ratio - 1) * 100)));

    // The stated value is placed on the first line that contains the scale text once its white
    // space is collapsed. If no line does, the caption stands in, so the value still has a
    // location.
    const TextLine* scaleLine = &caption;
    for (const TextLine& line : page.lines)
        if (collapseWhitespace(line.text).find(scale) != std::string::npos) {
            scaleLine = &line;
            break;
        }

    Conflict conflict;
    conflict.kind = "scale";
    conflict.attribute = "Drawing scale";
    conflict.subject = sheet.label;
    conflict.values.push_back(
        {f, "1\" = " + f + "' (title block)", {lineLocation(page, sheet, *scaleLine, scale)}});
    conflict.values.push_back(
        {m,
         "1\" = " + m + "' (graphic scale)",
         {lineLocation(page, sheet, caption, "graphic scale reads 1\" = " + m + "'")}});
    conflict.headline = sheet.label + ": the title block says 1\" = " + f +
                        "' but the graphic scale bar measures 1\" = " + m + "'";
    conflict.why =
        "Anything scaled off this sheet \u2014 curb, fence, pipe, pavement \u2014 is off by " + p +
        "% if the wrong scale is used.";
    conflict.delta = p + "%";
    conflict.severity = "high";
    return conflict;
}

} // namespace

// Checks each page whose sheet states a scale in the one inch to F feet form. Every caption on the
// page is judged by itself, so a page with two wrong bars gives two conflicts.
std::vector<Conflict> scaleBarConflicts(const std::vector<PageModel>& pages,
                                        const std::vector<Sheet>& sheets) {
    std::vector<Conflict> conflicts;
    for (const PageModel& page : pages) {
        const Sheet* sheet = sheetOfPage(sheets, page.page);
        if (!sheet || !sheet->scale) continue;
        auto stated = statedFeetPerInch(*sheet->scale);
        if (!stated) continue;
        const YIndex byY = linesByY(page);
        for (const TextLine& caption : page.lines) {
            if (!isBarCaption(trim(caption.text))) continue;
            std::vector<BarMark> marks = barMarks(page, byY, caption);
            bool hasZero = std::any_of(marks.begin(), marks.end(),
                                       [](const BarMark& m) { return m.value == 0; });
            // Numbers near a caption count as a bar only when there are at least three different
            // ones and 0 is among them. This also gives fittedSlope the spread of values it
            // divides by.
            if (marks.size() < 3 || !hasZero) continue;
            auto k = fittedSlope(marks);
            if (!k) continue;
            // With 72 page units to the inch, dividing by units per foot gives feet per inch: a
            // slope of 3.6 means 1" = 20'.
            const double measured = 72 / *k;
            const double ratio = measured / *stated;
            // The bar may be off by just under 12% either way before it counts. Against a stated
            // 20, a measured 22 (ratio 1.1) passes and 25 (ratio 1.25) is a conflict.
            if (ratio > 0.88 && ratio < 1.12) continue;
            conflicts.push_back(scaleConflict(page, *sheet, caption, *stated, measured, ratio));
        }
    }
    return conflicts;
}

} // namespace tessary
