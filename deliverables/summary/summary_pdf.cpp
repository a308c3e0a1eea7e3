/*
 * Draws the one-page PDF summary of a takeoff: heading, key figures, two columns of totals and
 * site data, uncounted notes, conflicts and a footer. Each section takes the y it starts from and
 * returns the y where the next can begin, so a longer section pushes the later ones down; the
 * footer alone has a fixed place. Coordinates are in points with y growing upward, so moving down
 * the page means subtracting. Lists are capped or cut off by height because there is no second
 * page. All drawing goes through one SummaryPage and must be done before the canvas is finished
 * and the fonts are written.
 */
#include "deliverables/summary/summary_pdf.hpp"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <fmt/format.h>

#include <algorithm>

#include "deliverables/brand.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/document_information.hpp"
#include "deliverables/pdfkit/format_elapsed.hpp"
#include "deliverables/pdfkit/page_canvas.hpp"
#include "deliverables/pdfkit/pdf_document.hpp"
#include "deliverables/pdfkit/text_aids.hpp"
#include "deliverables/report_date.hpp"
#include "deliverables/summary/summary_texts.hpp"

namespace tessary {

using namespace pdfkit;

namespace {

// On a page 612 wide this leaves margins of 54 on both sides. The two columns are 240 wide each,
// from 54 to 294 and from 318 to 558, with 24 between them.
constexpr double kLeft = 54, kRight = 558, kColumnRight = 294, kRightColumn = 318;
constexpr double kColumnWidth = kColumnRight - kLeft;
// The least space between a label and the amount ending on its row.
constexpr double kGap = 8;

// Bundles the canvas and the fonts for the section functions and adds text that ends at a given x.
// Both are held by reference and must outlive it.
class SummaryPage {
public:
    SummaryPage(PageCanvas& canvas, BrandFontSet& fonts) : canvas(canvas), f(fonts) {}

    void text(EmbeddedFont& font, double size, Rgb colour, double x, double y, const std::string& s,
              double opacity = 1) {
        canvas.text({&font, size, colour, opacity}, x, y, s);
    }
    // Aligns to the right by measuring first: a text 60 wide that must end at 294 starts at 234.
    void textEndingAt(EmbeddedFont& font, double size, Rgb colour, double right, double y,
                      const std::string& s, double opacity = 1) {
        text(font, size, colour, right - font.width(s, size), y, s, opacity);
    }
    void rule(double y) { canvas.line(kLeft, y, kRight, y, {palette::rule, 0.6}); }

    PageCanvas& canvas;
    BrandFontSet& f;
};

double drawHeading(SummaryPage& page, const TakeoffResult& result,
                   std::chrono::system_clock::time_point now) {
    BrandFontSet& f = page.f;
    // The gold band covers the top 5 points of the page, from 787 to 792.
    page.canvas.rect(0, 787, 612, 5, {palette::gold, 1, std::nullopt});
    page.canvas.image(f.mark, 54, 706, 34, 34);
    page.text(f.serifMedium, 22, palette::ink, 98, 720, std::string(kProductName));
    page.text(f.sans, 10, palette::ink3, 98, 706, "Plan set summary");
    double y = 668;
    // At most two lines of the name are drawn, each moving y down by 22. One line puts the sheet
    // count at 646 and the rule at 624; two lines put them at 624 and 602.
    const std::vector<std::string> name = wrapText(f.serif, result.planSet.name, 18, 504);
    for (std::size_t i = 0; i < std::min<std::size_t>(name.size(), 2); ++i, y -= 22)
        page.text(f.serif, 18, palette::ink, kLeft, y, name[i]);
    // Sheets whose title block reads otherwise than the sheet index are counted beside the
    // sheets; the notes themselves are in the report and the overlay's index.
    const auto doubted = std::count_if(result.sheets.begin(), result.sheets.end(), [](const Sheet& s) {
        // Counts sheets, not notes: a sheet with three notes to verify adds one.
        return std::any_of(s.notes.begin(), s.notes.end(), [](const SheetNote& n) { return n.verify; });
    });
    const std::string doubts =
        doubted == 0 ? "" : fmt::format(" · {} title block{} to verify", doubted, doubted == 1 ? "" : "s");
    // Reads for example "12 sheets · 1 title block to verify · December 14, 2026"; the middle part
    // drops out when no sheet is in doubt. The date is the result's finish time, with `now` as the
    // fallback.
    page.text(f.sans, 9.5, palette::ink3, kLeft, y,
              cleanText(f.sans, fmt::format("{} sheets{} · {}", result.sheets.size(), doubts,
                                            longDate(finishedTime(result.finishedAt, now)))));
    y -= 22;
    page.rule(y);
    return y;
}

// Places everything relative to the rule at y. From 624 the values stand at 590, the captions at
// 574 and the closing rule at 560, and 534 is returned as the first baseline of the columns.
double drawFigures(SummaryPage& page, const TakeoffResult& result, int64_t elapsedMs, double y) {
    BrandFontSet& f = page.f;
    const std::size_t conflicts = result.conflicts.size();
    const auto verify = std::count_if(result.items.begin(), result.items.end(),
                                      [](const Item& i) { return i.status == "VERIFY"; });
    struct Figure {
        std::string value, caption;
        Rgb colour;
    };
    const Figure figures[] = {
        {formatNumber(double(result.items.size())), "items numbered", palette::ink},
        {formatNumber(double(conflicts)), conflicts == 1 ? "conflict found" : "conflicts found",
         conflicts > 0 ? palette::flag : palette::ink},
        {formatNumber(double(verify)), "rows to verify", palette::ink},
        {formatElapsed(elapsedMs), "time elapsed", palette::ink},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // A quarter of the 504 points between the margins is 126, so the figures start at 54, 180,
        // 306 and 432. A fifth figure would need a new step as well as a new loop limit.
        const double x = kLeft + 126 * double(i);
        page.text(f.serif, 26, figures[i].colour, x, y - 34, figures[i].value);
        page.text(f.sans, 9, palette::ink3, x, y - 50, figures[i].caption);
    }
    y -= 64;
    page.rule(y);
    return y - 26;
}

// Writes a coloured square, a label and an amount for each category and returns the baseline below
// the last row. The number of rows is not capped here.
double drawTotals(SummaryPage& page, const TakeoffResult& result, double L) {
    BrandFontSet& f = page.f;
    page.text(f.serif, 13, palette::ink, kLeft, L, "Quantities by category");
    L -= 18;
    for (const CategoryTotal& total : result.totals) {
        page.canvas.rect(kLeft, L - 1, 7, 7, {categoryColour(total.category), 1, std::nullopt});
        const std::string label = cleanText(f.sans, total.label);
        page.text(f.sans, 9.5, palette::ink, 66, L, label);
        std::string amount = total.empty ? "None in this set" : total.display;
        if (!total.empty && total.verify > 0) amount += fmt::format(" · {} verify", total.verify);
        // Cleaned before it is measured, so that the widths compared below belong to the cleaned
        // text.
        amount = cleanText(f.sans, amount);
        // An amount too long to stand beside its label goes on the row below instead of over it.
        if (66 + f.sans.width(label, 9.5) + kGap + f.sans.width(amount, 9.5) > kColumnRight)
            L -= 12;
        // On its own row the amount may use the width from 66 to 294, which is 228, and fitText
        // holds it to that. A label 130 wide with an amount 100 wide needs 66 + 130 + 8 + 100 =
        // 304, over 294, so that amount moves down 12.
        page.textEndingAt(f.sans, 9.5, palette::ink2, kColumnRight, L,
                          fitText(f.sans, amount, 9.5, kColumnRight - 66));
        L -= 14;
    }
    return L;
}

// The first nine items with a unit other than EA, in the column starting at x; the baseline
// below them is returned.
double drawStatedQuantities(SummaryPage& page, const TakeoffResult& result, double x, double y) {
    BrandFontSet& f = page.f;
    // Points into result.items, which stays unchanged while the page is drawn.
    std::vector<const Item*> stated;
    for (const Item& item : result.items)
        if (item.unit != "EA" && stated.size() < 9) stated.push_back(&item);
    // Without such items y comes back unchanged and no heading is drawn, so the column ends where
    // it did.
    if (stated.empty()) return y;
    y -= 8;
    page.text(f.serif, 13, palette::ink, x, y, "Stated quantities");
    y -= 18;
    for (const Item* item : stated) {
        // The description gets 150 of the column's 240 points, which leaves 90 for the amount at
        // the right edge.
        page.text(f.sans, 9.5, palette::ink, x, y, fitText(f.sans, item->description, 9.5, 150));
        // A quantity the plans do not state is not a zero.
        std::string amount = item->quantityKnown
                                 ? fmt::format("{} {}", formatNumber(item->quantity), item->unit)
                                 : "not stated";
        if (item->status == "VERIFY") amount += " · verify";
        page.textEndingAt(f.sans, 9.5, palette::ink2, x + kColumnWidth, y,
                          cleanText(f.sans, amount));
        y -= 14;
    }
    return y;
}

// Starts at the same y as the totals, so the two headings share a baseline. Returns the baseline
// below the last row, or below the message when there are no areas.
double drawSiteData(SummaryPage& page, const TakeoffResult& result, double R) {
    BrandFontSet& f = page.f;
    page.text(f.serif, 13, palette::ink, kRightColumn, R, "Site data from the plans");
    R -= 18;
    if (result.areas.empty()) {
        page.text(f.sans, 9.5, palette::ink3, kRightColumn, R, "No tabulated areas in this set.");
        return R - 14;
    }
    // Twelve rows at most: with the heading they take 18 + 12 * 14 = 186 points.
    for (std::size_t i = 0; i < std::min<std::size_t>(result.areas.size(), 12); ++i) {
        const SiteDataRow& area = result.areas[i];
        // The label gets 140 points of the column, leaving 100 for the value and its unit.
        page.text(f.sans, 9.5, palette::ink, kRightColumn, R,
                  fitText(f.sans, area.label, 9.5, 140));
        page.textEndingAt(
            f.sans, 9.5, palette::ink2, kRight, R,
            cleanText(f.sans, fmt::format("{} {}", formatNumber(area.value), area.unit)));
        R -= 14;
    }
    return R;
}

// What the drawings left uncounted, in the takeoff's own words, above the conflicts; nothing
// when everything the set tags was counted. Returns the y the conflicts start from.
double drawUncounted(SummaryPage& page, const TakeoffResult& result, double y) {
    if (result.truth.uncounted.empty()) return y;
    BrandFontSet& f = page.f;
    // The y passed in is a little below the rule: the rule goes 6 above it and the heading 14
    // below it. drawConflicts opens the same way.
    page.rule(y + 6);
    y -= 14;
    page.text(f.serif, 13, palette::ink, kLeft, y, "Not counted on the drawings");
    y -= 18;
    for (const std::string& text : result.truth.uncounted) {
        if (y < 120) break; // the footer's room; the report and the overlay carry them all
        const std::vector<std::string> lines = wrapText(f.sans, cleanText(f.sans, text), 9.5, 504);
        // Up to three lines of an entry are drawn. One that starts at 120, the lowest start
        // allowed, has its baselines at 120, 107 and 94, above the footer's rule at 70.
        for (std::size_t l = 0; l < std::min<std::size_t>(lines.size(), 3); ++l, y -= 13)
            page.text(f.sans, 9.5, palette::flag, kLeft, y, lines[l]);
        y -= 5;
    }
    return y - 10;
}

// Draws the conflicts in the result's order until the room runs out, then says how many are left.
// The count in the heading is the full number, whatever fits below it.
void drawConflicts(SummaryPage& page, const TakeoffResult& result, double y) {
    BrandFontSet& f = page.f;
    page.rule(y + 6);
    y -= 14;
    page.text(f.serif, 13, palette::ink, kLeft, y,
              fmt::format("Conflicts found ({})", result.conflicts.size()));
    y -= 18;
    if (result.conflicts.empty()) {
        page.text(f.sans, 9.5, palette::ink2, kLeft, y, "No conflicts found between sheets.");
        return;
    }
    for (std::size_t i = 0; i < result.conflicts.size(); ++i) {
        // Tested before each conflict, so one that has begun is drawn with up to three headline
        // lines. The conflict at i is not drawn yet and belongs to the remainder: stopping at i =
        // 6 of 10 gives "and 4 more".
        if (y < 120) {
            page.text(
                f.sans, 9.5, palette::ink3, kLeft, y,
                fmt::format("…and {} more — see Discrepancies.md", result.conflicts.size() - i));
            return;
        }
        const Conflict& conflict = result.conflicts[i];
        // The badge spans x 54 to 84 and reaches from 3 below the baseline to 9 above it. The id
        // starts 4 points in and is fitted to 24, so it ends by 82.
        page.canvas.rect(kLeft, y - 3, 30, 12, {palette::flag, 1, std::nullopt});
        page.text(f.sansBold, 8, palette::white, 58, y, fitText(f.sansBold, conflict.id, 8, 24));
        // The headline starts at 92, right of the badge, and its 464 points end at 556, just
        // inside the right margin.
        const std::vector<std::string> lines = wrapText(f.sans, conflict.headline, 9.5, 464);
        for (std::size_t l = 0; l < std::min<std::size_t>(lines.size(), 3); ++l, y -= 13)
            page.text(f.sans, 9.5, palette::ink, 92, y, lines[l]);
        y -= 5;
    }
}

// Stands at a fixed height whatever the sections above used; their lower limit of 120 for starting
// an entry leaves room for it.
void drawFooter(SummaryPage& page) {
    BrandFontSet& f = page.f;
    page.rule(70);
    const std::string text =
        std::string(kDisclaimer) +
        " Deliverables: Overlay.pdf · Schedule.xlsx · Discrepancies.md · Summary.pdf · "
        "Walkthrough.mp4.";
    // Wrapped to 394 points, so the text ends by 448 and the line at the right edge has the
    // remaining 110. Its lines go down from 56 in steps of 11.
    const std::vector<std::string> lines = wrapText(f.sans, text, 8, 394);
    for (std::size_t i = 0; i < lines.size(); ++i)
        page.text(f.sans, 8, palette::ink3, kLeft, 56 - 11 * double(i), lines[i]);
    page.textEndingAt(f.sans, 8, palette::ink, kRight, 56, std::string(kPoweredBy), 0.55);
}

} // namespace

std::vector<unsigned char> writeSummaryPdf(const TakeoffResult& result, const BrandAssets& assets,
                                           int64_t elapsedMs,
                                           std::chrono::system_clock::time_point now) {
    std::unique_ptr<QPDF> pdf = newPdfDocument();
    const std::unique_ptr<BrandFontSet> fonts = embedBrandFonts(*pdf, assets);

    QPDFObjectHandle pageDict = QPDFObjectHandle::newDictionary();
    pageDict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    // US Letter, 612 by 792 points. The fixed coordinates of the section functions assume this
    // size.
    pageDict.replaceKey(
        "/MediaBox", QPDFObjectHandle::newArray(
                         {QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                          QPDFObjectHandle::newInteger(612), QPDFObjectHandle::newInteger(792)}));
    pageDict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    QPDFPageObjectHelper pageObject(pdf->makeIndirectObject(pageDict));
    PageCanvas canvas(pageObject);
    SummaryPage page(canvas, *fonts);

    double y = drawHeading(page, result, now);
    y = drawFigures(page, result, elapsedMs, y);
    // Both columns start at y and report where they end. If the totals end at 400 and the site
    // data at 340, the stated quantities go on the left; three of them take 8 + 18 + 3 * 14 = 68
    // points, down to 332, and the lower of 332 and 340 becomes the end.
    const double L = drawTotals(page, result, y);
    const double R = drawSiteData(page, result, y);
    // The stated quantities go under whichever column ends higher, so that the conflicts start
    // as high up the page as the two columns allow.
    const double end = L >= R ? std::min(drawStatedQuantities(page, result, kLeft, L), R)
                              : std::min(L, drawStatedQuantities(page, result, kRightColumn, R));
    // The uncounted notes are drawn first, as the inner call, and the y they return is where the
    // conflicts start. With no such notes the conflicts start at end - 16.
    drawConflicts(page, result, drawUncounted(page, result, end - 16));
    drawFooter(page);
    canvas.finish();
    // With false the page is added after the existing ones instead of before them.
    QPDFPageDocumentHelper(*pdf).addPage(pageObject, false);

    QPDFObjectHandle info = documentInformation(*pdf);
    setInformationText(info, "/Title", "Summary — " + result.planSet.name);
    setInformationText(info, "/Creator", fmt::format("{} · {}", kProductName, kPoweredBy));
    setInformationText(info, "/Producer", fmt::format("{} {}", kProductName, result.engineVersion));
    // Both file dates are `now`, while the date printed on the page is the result's finish time.
    setInformationDate(info, "/CreationDate", now);
    setInformationDate(info, "/ModDate", now);
    // Has to follow the last text drawn and come before the document is saved.
    fonts->writeSubsets();
    return savePdf(*pdf, "Summary.pdf");
}

} // namespace tessary
