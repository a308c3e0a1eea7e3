/*
 * Lays out boxed text, data rows, legends and the header band of a plan sheet through Canvas
 * calls. White grounds are filled first to hide the drawing beneath, and the text and symbols
 * follow on top, so the order of calls matters. Pen and fill colour are state kept by the canvas
 * between calls, so the functions set what they need and mostly go back to black before writing.
 * drawPlanHeader combines the pieces at fixed sheet positions.
 */
#include "annotation.hpp"

#include "plan_features.hpp"
#include "plan_view.hpp"

namespace planset::example {

double panel(Canvas& canvas, double x, double top, double width, double height,
             const std::string& heading) {
    canvas.fillColor(ink::kWhite);
    canvas.rect(x, top - height, width, height, true, false);
    canvas.pen({ink::kBlack, 0.8});
    canvas.rect(x, top - height, width, height);
    canvas.fillColor(ink::kBlack);
    canvas.text({x + 10, top - 20}, 12, heading, 0, Font::HelveticaBold);
    return top - 44;
}

// Baselines are two text sizes apart, with a thin rule 0.7 of a size below each. At size 8 the
// rule lies 5.6 under the text and the next row 16 under it. The pen is left grey.
void dataRows(Canvas& canvas, Vec topLeft, const std::vector<std::string>& rows, double size) {
    canvas.pen({ink::kGrey, 0.3});
    double y = topLeft.y;
    for (const std::string& row : rows) {
        canvas.text({topLeft.x, y}, size, row);
        canvas.line({topLeft.x, y - size * 0.7}, {topLeft.x + 300, y - size * 0.7});
        y -= size * 2;
    }
}

void legend(Canvas& canvas, Vec topLeft, const std::string& heading,
            const std::vector<LegendEntry>& entries) {
    canvas.fillColor(ink::kBlack);
    canvas.text(topLeft, 11, heading, 0, Font::HelveticaBold);
    double y = topLeft.y - 24;
    for (const LegendEntry& e : entries) {
        // Symbols are 60 wide and centred 3 above the text baseline, about the middle of the
        // lettering.
        const Vec a{topLeft.x, y + 3}, b{topLeft.x + 60, y + 3};
        canvas.pen({e.colour, 1.2});
        switch (e.symbol) {
        case LegendEntry::Symbol::Line:
            canvas.line(a, b);
            break;
        case LegendEntry::Symbol::DashedLine:
            // The dash lasts only for this row, as the next entry or the final pen call sets a
            // solid pen again.
            canvas.pen({e.colour, 1.2, {8, 4}});
            canvas.line(a, b);
            break;
        case LegendEntry::Symbol::Fill:
            canvas.fillColor(e.colour);
            canvas.rect(a.x, y - 3, 60, 12, true, true);
            break;
        case LegendEntry::Symbol::Circle:
            canvas.circle({a.x + 30, a.y}, 5);
            break;
        case LegendEntry::Symbol::Cross:
            canvas.circle({a.x + 30, a.y}, 6);
            canvas.line({a.x + 24, a.y - 6}, {a.x + 36, a.y + 6});
            canvas.line({a.x + 24, a.y + 6}, {a.x + 36, a.y - 6});
            break;
        case LegendEntry::Symbol::Tree:
            canvas.circle({a.x + 30, a.y}, 7);
            canvas.circle({a.x + 30, a.y}, 1);
            break;
        }
        // A Fill entry leaves its own colour behind, which would otherwise tint the text.
        canvas.fillColor(ink::kBlack);
        canvas.text({topLeft.x + 74, y}, 8, e.text);
        y -= 20;
    }
    canvas.pen({ink::kBlack, 0.5});
}

void orientation(Canvas& canvas, double feetPerInch) {
    canvas.fillColor(ink::kWhite);
    canvas.rect(1330, 1380, 330, 130, true, false);
    canvas.fillColor(ink::kBlack);
    drawNorthArrow(canvas, {1370, 1440});
    drawScaleBar(canvas, {1440, 1430}, feetPerInch);
}

void drawPlanHeader(Canvas& canvas, const PlanHeader& header) {
    canvas.fillColor(ink::kWhite);
    canvas.rect(66, 1290, 600, 236, true, false);
    if (!header.legend.empty()) {
        // Follows the 20 point row pitch of legend. Three entries give 1406, which is 30 below the
        // last row's baseline at 1436.
        const double bottom = 1500 - 34 - 20.0 * static_cast<double>(header.legend.size());
        canvas.rect(708, bottom, 300, 1520 - bottom, true, false);
    }
    drawingTitle(canvas, {80, 1500}, header.title, header.subtitle);
    canvas.fillColor(ink::kBlack);
    // Without a subtitle the notes move up by 10.
    const double notesTop = header.subtitle.empty() ? 1466 : 1456;
    canvas.text({80, notesTop}, 11, header.notesHeading, 0, Font::HelveticaBold);
    numberedNotes(canvas, {80, notesTop - 20}, 560, header.notes, 8);
    if (!header.legend.empty()) legend(canvas, {720, 1500}, header.legendHeading, header.legend);
    orientation(canvas, header.scaleBarFeetPerInch);
}

} // namespace planset::example
