// A plan viewport: the part of the site a scaled sheet shows, and the drawing aids every plan
// sheet uses to put site geometry and labels on its canvas.
#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"
#include "geometry.hpp"

namespace planset::example {

// The drawing area inside the border, left of the title block (sheet points).
constexpr double kDrawLeft = 54, kDrawRight = 2178, kDrawBottom = 54, kDrawTop = 1530;

struct Viewport {
    double feetPerInch = 30;
    Vec origin{}; // the site point at the top-left corner of the sheet

    Vec toSheet(Vec site) const {
        return {(site.x - origin.x) / feetPerInch * 72,
                kSheetHeight - (site.y - origin.y) / feetPerInch * 72};
    }
    Polyline toSheet(const Polyline& site) const;
    double points(double feet) const { return feet / feetPerInch * 72; }
    // The sheet angle (degrees, counter-clockwise) of a direction given in site feet.
    double angleOf(Vec siteDirection) const {
        return degrees(std::atan2(-siteDirection.y, siteDirection.x));
    }
    Vec siteAt(Vec sheet) const {
        return {origin.x + sheet.x / 72 * feetPerInch,
                origin.y + (kSheetHeight - sheet.y) / 72 * feetPerInch};
    }
};

// The viewports of the set: the engineering sheets at 1" = 30' (one frame), the pond sheet at
// 1" = 20' and the survey at 1" = 40'.
Viewport engineeringView();
Viewport pondView();
Viewport surveyView();

// A stack of text lines: the first centred on `centre`, the rest left-aligned under it; with
// `mask`, over a white box that hides the linework under the text.
void labelBlock(Canvas& canvas, Vec centre, const std::vector<std::string>& lines, double size,
                Font first = Font::HelveticaBold, Font rest = Font::Helvetica, bool mask = false);
// Text lines stacked from `topLeft` downwards (baseline of the first line at topLeft.y).
void textStack(Canvas& canvas, Vec topLeft, const std::vector<std::string>& lines, double size,
               double pitch, Font font = Font::Helvetica);
// Greedy word wrap to `width` points.
std::vector<std::string> wrapWords(const std::string& text, double size, double width,
                                   Font font = Font::Helvetica);
// A numbered note list in one column; returns the y below the last line.
double numberedNotes(Canvas& canvas, Vec topLeft, double width,
                     const std::vector<std::string>& notes, double size, int firstNumber = 1);
// A short leader line from a label to the thing it names, with a dot at the thing.
void leader(Canvas& canvas, Vec from, Vec to);

// Site text with a white box knocked out behind it (contour labels, street names).
void maskedText(Canvas& canvas, Vec centre, double size, const std::string& s, double angleDeg,
                Font font = Font::Helvetica);

} // namespace planset::example
