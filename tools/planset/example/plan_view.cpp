/*
 * Supplies the viewports of the set and lays out labels, notes and leaders in sheet points. Site
 * geometry goes through Viewport::toSheet before it reaches the drawing helpers, which know
 * nothing of site feet. Text is measured with textWidthOf before it is wrapped or masked. The
 * helpers that paint a white mask or a dot leave the fill black, and later drawing inherits that.
 */
#include "plan_view.hpp"

#include <algorithm>
#include <sstream>

namespace planset::example {

Polyline Viewport::toSheet(const Polyline& site) const {
    Polyline out;
    out.reserve(site.size());
    for (Vec p : site)
        out.push_back(toSheet(p));
    return out;
}

Viewport engineeringView() {
    // At 30 feet to the inch a foot is 2.4 points, so site (300, 0) lands 720 points from the left
    // edge, at the top of the sheet.
    return {30, {0, 0}};
}
Viewport pondView() {
    return {20, {90, 176}};
}
Viewport surveyView() {
    // The negative origin leaves a margin round the site: site (0, 0) lands 75 / 40 * 72 = 135
    // points in from the left and from the top.
    return {40, {-75, -75}};
}

void labelBlock(Canvas& canvas, Vec centre, const std::vector<std::string>& lines, double size,
                Font first, Font rest, bool mask) {
    // The layout below reads lines[0], so an empty list has to leave here.
    if (lines.empty()) return;
    const double left = centre.x - textWidthOf(lines[0], size, first) / 2;
    // The first line is placed by its centre, so its baseline is worked out here for the mask and
    // the later lines to hang from. At size 10 and centre y 100 it is 96.85, and the second line
    // sits 12.2 lower at 84.65.
    const double baseline = centre.y - 0.315 * size;
    if (mask) {
        double width = textWidthOf(lines[0], size, first);
        for (std::size_t i = 1; i < lines.size(); ++i)
            width = std::max(width, textWidthOf(lines[i], size, rest));
        const double pitch = size * 1.22;
        // The box reaches 0.35 of the size below the last baseline for descenders and 0.95 above
        // the first for capitals. Three lines at size 10 give a height of 24.4 + 3.5 + 9.5 = 37.4.
        const double bottom =
            baseline - static_cast<double>(lines.size() - 1) * pitch - size * 0.35;
        canvas.fillColor(ink::kWhite);
        canvas.rect(left - 2, bottom, width + 4, baseline + size * 0.95 - bottom, true, false);
        canvas.fillColor(ink::kBlack);
    }
    canvas.textCentred(centre, size, lines[0], 0, first);
    for (std::size_t i = 1; i < lines.size(); ++i)
        canvas.text({left, baseline - static_cast<double>(i) * size * 1.22}, size, lines[i], 0,
                    rest);
}

void textStack(Canvas& canvas, Vec topLeft, const std::vector<std::string>& lines, double size,
               double pitch, Font font) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.text({topLeft.x, topLeft.y - static_cast<double>(i) * pitch}, size, lines[i], 0,
                    font);
}

// Runs of white space count as one break, and text without words gives no lines. A word wider than
// the column is not split; it gets a line of its own that overruns the width.
std::vector<std::string> wrapWords(const std::string& text, double size, double width, Font font) {
    std::istringstream words(text);
    std::vector<std::string> lines;
    std::string line, word;
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidthOf(candidate, size, font) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Keeps y as the baseline of the next line. Wrapping leaves out the indent, 1.8 times the size,
// which makes room for the number on the first line and sets in the others: size 9.5 in a 900
// point column wraps at 882.9. The returned y already includes the gap after the last note.
double numberedNotes(Canvas& canvas, Vec topLeft, double width,
                     const std::vector<std::string>& notes, double size, int firstNumber) {
    const double pitch = size * 1.3;
    const double indent = size * 1.8;
    double y = topLeft.y;
    int number = firstNumber;
    for (const std::string& note : notes) {
        const std::string lead = std::to_string(number++) + ".";
        const std::vector<std::string> lines = wrapWords(note, size, width - indent);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == 0) {
                canvas.text({topLeft.x, y}, size, lead + " " + lines[i]);
            } else {
                canvas.text({topLeft.x + indent, y}, size, lines[i]);
            }
            y -= pitch;
        }
        y -= size * 1.2; // a gap between notes keeps each one its own paragraph
    }
    return y;
}

void leader(Canvas& canvas, Vec from, Vec to) {
    canvas.pen({ink::kBlack, 0.5});
    canvas.line(from, to);
    canvas.fillColor(ink::kBlack);
    canvas.circle(to, 1.4, true);
}

void maskedText(Canvas& canvas, Vec centre, double size, const std::string& s, double angleDeg,
                Font font) {
    const double w = textWidthOf(s, size, font) + size * 0.6;
    const double h = size * 1.25;
    const Vec along = direction(angleDeg);
    const Vec up = leftNormal(along);
    // The box corners are built from the text's own directions, so the box turns with the text; it
    // overhangs each end by 0.3 of the size.
    const Vec a = centre - along * (w / 2) - up * (h / 2);
    canvas.fillColor(ink::kWhite);
    canvas.fillPolygon({a, a + along * w, a + along * w + up * h, a + up * h});
    canvas.fillColor(ink::kBlack);
    canvas.textCentred(centre, size, s, angleDeg, font);
}

} // namespace planset::example
