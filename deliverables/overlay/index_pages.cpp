// The index pages in front of the sheets: heading, sheet index, legend, conflicts and notes.
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "deliverables/brand.hpp"
#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/format_elapsed.hpp"
#include "deliverables/pdfkit/text_aids.hpp"
#include "deliverables/report_date.hpp"

namespace tessary::overlay {

using namespace pdfkit;

namespace {

// Sizes are in PDF points, 72 to the inch, so the page is 34 by 22 inches. The y axis starts at
// the bottom edge and grows upwards, which is why the drawing code subtracts to move down.
constexpr double kPageWidth = 2448, kPageHeight = 1584;
// insertIndexPages slices the sheets by these two numbers. They depend on the row pitches below:
// more rows or a larger pitch would push the last row into the footer.
constexpr std::size_t kFirstPageSheets = 26, kPageSheets = 40;
constexpr double kLeft = 96, kRight = 2352;
// The title column ends at 246 + 840.88 = 1086.88, and the next column starts 20 points later at
// 1106.88. The later columns are 130, 140 and 90 points wide, so a change to one start moves the
// room left for its neighbour.
constexpr double kTitleX = 246, kTitleWidth = 840.88, kCallOutsX = 1106.88, kConflictsX = 1236.88, kPageX = 1376.88,
                 kIndexEnd = 1466.88;
constexpr double kColumnX = 1556.88, kColumnTextX = 1584.88;
// Row pitch of the sheet index: 30 points on the first page (26 rows), 27 on a continuation
// page, whose 40 rows would otherwise run on over the footer; its last row's baseline is 141,
// its rule 11 points above the footer's.
constexpr double kFirstPagePitch = 30, kContinuedPitch = 27;

// The numbers are a set, so an item with several locations on one sheet is counted there once.
struct SheetCounts {
    std::map<std::string, std::set<int>> callOuts;             // sheet label → item numbers
    std::map<std::string, std::vector<std::string>> conflicts; // sheet label → ids in list order
};

// Both maps are keyed by the sheet name stored in a location, and drawSheetIndex looks them up by
// sheet label. A sheet without an entry has no call-outs or no conflicts.
SheetCounts countBySheet(const TakeoffResult& result) {
    SheetCounts counts;
    for (const Item& item : result.items)
        for (const Location& loc : item.locs)
            counts.callOuts[loc.sheet].insert(item.n);
    for (const Conflict& conflict : result.conflicts) {
        // The set collapses repeats within one conflict. If its values sit twice on A1 and once on
        // A2, its id is added once to each of those sheets.
        std::set<std::string> sheets;
        for (const ConflictValue& value : conflict.values)
            for (const Location& loc : value.locs)
                sheets.insert(loc.sheet);
        for (const std::string& sheet : sheets)
            counts.conflicts[sheet].push_back(conflict.id);
    }
    return counts;
}

// Thin drawing helper that keeps references, so the canvas and fonts must outlive it. Text is
// drawn as given; texts from the result pass through cleanText, fitText or wrapText before they
// get here.
class IndexPage {
public:
    IndexPage(PageCanvas& canvas, BrandFontSet& fonts) : canvas_(canvas), fonts_(fonts) {}

    void text(EmbeddedFont& font, double size, Rgb colour, double x, double y,
              const std::string& text, double opacity = 1) {
        canvas_.text({&font, size, colour, opacity}, x, y, text);
    }
    void textEndingAt(EmbeddedFont& font, double size, Rgb colour, double right, double y,
                      const std::string& text, double opacity = 1) {
        // The parameter named text hides the method of the same name, so the call needs `this->`.
        // The start is found by subtracting the width: a text 100 points wide ending at 2352
        // starts at 2252.
        this->text(font, size, colour, right - font.width(text, size), y, text, opacity);
    }
    void rule(double x0, double y, double x1, double width) {
        canvas_.line(x0, y, x1, y, {palette::rule, width});
    }

    PageCanvas& canvas_;
    BrandFontSet& fonts_;
};

void drawHeading(IndexPage& page, const TakeoffResult& result,
                 std::chrono::system_clock::time_point now) {
    BrandFontSet& f = page.fonts_;
    // The white background has to be painted first, since PDF content drawn later covers what is
    // beneath it. The gold band then fills the top 10 points, from 1574 to 1584.
    page.canvas_.rect(0, 0, kPageWidth, kPageHeight, {palette::white, 1, std::nullopt});
    page.canvas_.rect(0, 1574, kPageWidth, 10, {palette::gold, 1, std::nullopt});
    page.canvas_.image(f.mark, 96, 1394, 80, 80);
    page.text(f.serifMedium, 48, palette::ink, 196, 1434, cleanText(f.serifMedium, kProductName));
    page.text(f.sans, 18, palette::ink2, 196, 1402,
              cleanText(f.sans, "Overlay — " + result.planSet.name));
    const std::size_t c = result.conflicts.size();
    const std::string facts = fmt::format(
        "{} sheets · {} items numbered · {} conflict{} · read in {} · {}", result.sheets.size(),
        result.items.size(), c, c == 1 ? "" : "s", formatElapsed(result.elapsedMs),
        mediumDateShortTime(finishedTime(result.finishedAt, now)));
    page.text(f.sans, 14, palette::ink3, 96, 1344, cleanText(f.sans, facts));
    page.rule(kLeft, 1322, kRight, 1);
}

// Draws the sheets from `first` up to but not including `end`, so equal bounds give the heading
// and column titles with no rows. `continued` chooses both the heading and the tighter row pitch.
void drawSheetIndex(IndexPage& page, const TakeoffResult& result, const SheetCounts& counts,
                    int indexPages, std::size_t first, std::size_t end, bool continued) {
    BrandFontSet& f = page.fonts_;
    page.text(f.serif, 24, palette::ink, kLeft, 1274,
              continued ? "Sheet index (continued)" : "Sheet index");
    page.text(f.sansBold, 12, palette::ink2, kLeft, 1234, "Sheet");
    page.text(f.sansBold, 12, palette::ink2, kTitleX, 1234, "Title");
    page.text(f.sansBold, 12, palette::ink2, kCallOutsX, 1234, "Call-outs");
    page.text(f.sansBold, 12, palette::ink2, kConflictsX, 1234, "Conflicts");
    page.text(f.sansBold, 12, palette::ink2, kPageX, 1234, "Page");
    page.rule(kLeft, 1224, kIndexEnd, 0.8);

    const double pitch = continued ? kContinuedPitch : kFirstPagePitch;
    double y = 1194;
    for (std::size_t i = first; i < end; ++i, y -= pitch) {
        const Sheet& sheet = result.sheets[i];
        std::string title = sheet.title;
        // A sheet without a title still gets a text in its row, and a raster sheet is named as
        // scanned.
        if (title.empty()) title = sheet.kind == "raster" ? "Scanned sheet" : "—";
        const auto callOuts = counts.callOuts.find(sheet.label);
        const auto conflicts = counts.conflicts.find(sheet.label);
        page.text(f.sansBold, 13, palette::ink, kLeft, y, cleanText(f.sansBold, sheet.label));
        // A second reading of the title block that disagrees shows at the end of the title.
        const auto doubt = std::find_if(sheet.notes.begin(), sheet.notes.end(),
                                        [](const SheetNote& n) { return n.verify; });
        double titleWidth = kTitleWidth;
        if (doubt != sheet.notes.end()) {
            // The doubt may take at most half the title column and is set against its right edge.
            // The title then gets what remains less a gap of 16: a doubt 200 points wide leaves
            // 840.88 - 216 = 624.88.
            const std::string note = fitText(f.sans, "VERIFY: " + doubt->text, 13, kTitleWidth / 2);
            const double noteWidth = f.sans.width(note, 13);
            page.text(f.sans, 13, palette::flag, kTitleX + kTitleWidth - noteWidth, y, note);
            titleWidth -= noteWidth + 16;
        }
        page.text(f.sans, 13, palette::ink, kTitleX, y, fitText(f.sans, title, 13, titleWidth));
        page.text(
            f.sans, 13, palette::ink, kCallOutsX, y,
            fmt::format("{}", callOuts == counts.callOuts.end() ? 0 : callOuts->second.size()));
        // The ids are joined in list order and fitted to 130 points, which leaves 10 of the
        // column's 140 free before the page number.
        if (conflicts == counts.conflicts.end())
            page.text(f.sans, 13, palette::ink3, kConflictsX, y, "—");
        else
            page.text(
                f.sans, 13, palette::flag, kConflictsX, y,
                fitText(f.sans, fmt::format("{}", fmt::join(conflicts->second, ", ")), 13, 130));
        // The page number is the one in the finished PDF, where the index pages come first, and
        // sheet.page counts from zero. With two index pages, the sheet at page 0 is shown as page
        // 3.
        page.text(f.sans, 13, palette::ink, kPageX, y,
                  fmt::format("{}", indexPages + sheet.page + 1));
        page.rule(kLeft, y - 10, kIndexEnd, 0.5);
    }
}

// Returns the height at which the next block of the right column starts. The number of totals
// varies, so the list below cannot have a fixed position.
double drawLegend(IndexPage& page, const TakeoffResult& result) {
    BrandFontSet& f = page.fonts_;
    double y = 1274;
    page.text(f.serif, 24, palette::ink, kColumnX, y, "Legend");
    y -= 38;
    for (const CategoryTotal& total : result.totals) {
        page.canvas_.rect(kColumnX, y - 2, 16, 16,
                          {categoryColour(total.category), 1, std::nullopt});
        const std::string label = cleanText(f.sans, total.label);
        page.text(f.sans, 14, palette::ink, kColumnTextX, y, label);
        std::string amount = total.empty ? "None in this set" : total.display;
        // The count still to verify is added only to a total that has something to show.
        if (!total.empty && total.verify > 0)
            amount += fmt::format(" · {} to verify", total.verify);
        amount = cleanText(f.sans, amount);
        // An amount too long to stand beside its label goes on the row below instead of over it.
        if (kColumnTextX + f.sans.width(label, 14) + 12 + f.sans.width(amount, 14) > kRight)
            y -= 18;
        // Whether or not the amount moved down a row, it ends at the right margin and is fitted to
        // the width of the text column.
        page.textEndingAt(f.sans, 14, palette::ink2, kRight, y,
                          fitText(f.sans, amount, 14, kRight - kColumnTextX));
        y -= 28;
    }
    // The swatch has a dashed outline and no fill, like the boxes that markConflicts draws on the
    // sheets.
    page.canvas_.rect(kColumnX, y - 2, 16, 16,
                      {std::nullopt, 1, Stroke{palette::flag, 2, 1, {4, 2}}});
    page.text(f.sans, 14, palette::ink, kColumnTextX, y, "Conflict between sheets");
    y -= 28;
    page.canvas_.circle(1564.88, y + 5, 8, {palette::gold, 1, std::nullopt});
    page.text(f.sans, 14, palette::ink, kColumnTextX, y,
              "Solid number: counted  ·  outlined number: VERIFY");
    return y - 56;
}

// Lists conflicts downwards from `y` and returns the height where the list stopped, which
// drawNotes takes as its start.
double drawConflictList(IndexPage& page, const TakeoffResult& result, double y) {
    BrandFontSet& f = page.fonts_;
    page.text(f.serif, 24, palette::ink, kColumnX, y,
              fmt::format("Conflicts ({})", result.conflicts.size()));
    y -= 34;
    if (result.conflicts.empty()) {
        page.text(f.sans, 14, palette::ink2, kColumnX, y, "No conflicts found between sheets.");
        return y - 24;
    }
    for (std::size_t i = 0; i < result.conflicts.size(); ++i) {
        const Conflict& conflict = result.conflicts[i];
        // The test runs before each conflict, not each line, so a conflict that has begun is
        // finished. One starting at exactly 240 with four lines ends with y at 148, still above
        // the footer rule at 120. The remainder includes the current conflict: stopping at index 7
        // of 12 reports 5 more.
        if (y < 240) {
            page.text(f.sans, 13, palette::ink3, kColumnX, y,
                      fmt::format("…and {} more in Discrepancies.md", result.conflicts.size() - i));
            break;
        }
        page.canvas_.rect(kColumnX, y - 4, 52, 20, {palette::flag, 1, std::nullopt});
        page.text(f.sansBold, 12, palette::white, 1564.88, y + 1,
                  fitText(f.sansBold, conflict.id, 12, 40));
        // The width is what lies between the text start at 1622.88 and the right margin at 2352.
        // Lines after the fourth are not drawn, which bounds the height one conflict can take; a
        // two-line headline uses 2 × 20 + 12 = 52 points.
        const std::vector<std::string> lines = wrapText(f.sans, conflict.headline, 14, 729.12);
        for (std::size_t l = 0; l < std::min<std::size_t>(lines.size(), 4); ++l) {
            page.text(f.sans, 14, palette::ink, 1622.88, y, lines[l]);
            y -= 20;
        }
        y -= 12;
    }
    return y;
}

// Notes take whatever height the conflict list left. The limit is tested before each line, so a
// long note can stop partway, and the remaining notes are then not drawn.
void drawNotes(IndexPage& page, const TakeoffResult& result, double y) {
    if (result.notes.empty()) return;
    BrandFontSet& f = page.fonts_;
    y -= 10;
    for (const std::string& note : result.notes) {
        // The wrap width of 795.12 is the whole right column, from 1556.88 to 2352.
        const std::vector<std::string> lines = wrapText(f.sans, note, 12, 795.12);
        for (std::size_t l = 0; l < std::min<std::size_t>(lines.size(), 3); ++l) {
            if (y < 200) return;
            page.text(f.sans, 12, palette::ink3, kColumnX, y, lines[l]);
            y -= 17;
        }
    }
}

// The count given here covers index pages and sheets together, so the numbering matches the page
// column of the sheet index.
void drawFooter(IndexPage& page, int pageNumber, std::size_t pageCount) {
    BrandFontSet& f = page.fonts_;
    page.rule(kLeft, 120, kRight, 0.8);
    page.text(f.sans, 12, palette::ink3, kLeft, 90, cleanText(f.sans, kDisclaimer));
    page.textEndingAt(f.sans, 12, palette::ink3, kRight, 90,
                      fmt::format("Overlay page {} of {}", pageNumber, pageCount));
    page.textEndingAt(f.sans, 11, palette::ink, kRight, 64, std::string(kPoweredBy), 0.55);
}

// Builds a blank page in this document as an indirect object, which a page in a PDF page tree has
// to be. The integers in the media box repeat kPageWidth and kPageHeight and must change together
// with them.
QPDFPageObjectHelper newIndexPage(QPDF& pdf) {
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(
                        {QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                         QPDFObjectHandle::newInteger(2448), QPDFObjectHandle::newInteger(1584)}));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return QPDFPageObjectHelper(pdf.makeIndirectObject(page));
}

} // namespace

// The caller chooses `indexPages`, and it must be large enough for the sheets: one page for the
// first 26 and one more for each further 40 or part of them. A hundred sheets need three pages,
// since 74 remain after the first.
void insertIndexPages(QPDF& pdf, BrandFontSet& fonts, const TakeoffResult& result, int indexPages,
                      std::chrono::system_clock::time_point now) {
    const SheetCounts counts = countBySheet(result);
    const std::size_t sheets = result.sheets.size();
    QPDFPageDocumentHelper document(pdf);
    // Each page is added at the front of the document, so they are made last to first; page 0 goes
    // in last and ends up on top.
    for (int j = indexPages - 1; j >= 0; --j) {
        QPDFPageObjectHelper pageObject = newIndexPage(pdf);
        PageCanvas canvas(pageObject);
        IndexPage page(canvas, fonts);
        drawHeading(page, result, now);
        // With 100 sheets and three index pages, page 0 takes sheets 0 to 25, page 1 takes 26 to
        // 65 and page 2 takes 66 to 99. These bounds are indexes from zero, and the end is cut to
        // the number of sheets.
        const std::size_t first = j == 0 ? 0 : kFirstPageSheets + kPageSheets * std::size_t(j - 1);
        const std::size_t end = std::min(sheets, j == 0 ? kFirstPageSheets : first + kPageSheets);
        // Capping the start keeps the range valid on a page beyond the last sheet. With 10 sheets,
        // page 1 would start at 26 and end at 10; the cap makes both 10 and the table empty.
        drawSheetIndex(page, result, counts, indexPages, std::min(first, end), end, j > 0);
        // The calls nest from the inside out: the legend's end is where the conflict list starts,
        // and the end of that list is where the notes start. The right column stays empty on
        // continuation pages.
        if (j == 0)
            drawNotes(page, result, drawConflictList(page, result, drawLegend(page, result)));
        drawFooter(page, j + 1, std::size_t(indexPages) + sheets);
        canvas.finish();
        document.addPage(pageObject, true);
    }
}

} // namespace tessary::overlay
