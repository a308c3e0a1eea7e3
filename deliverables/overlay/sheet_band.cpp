// The white legend band added under each displayed sheet.
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "deliverables/brand.hpp"
#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/sheet_painter.hpp"
#include "deliverables/pdfkit/text_aids.hpp"
#include "result/categories.hpp"

namespace tessary::overlay {

using namespace pdfkit;

namespace {

// Extends a page at its displayed bottom edge and fills the new strip with a legend, a badge key
// and the sheet's name and position. The page boxes are enlarged first, then a painter set up on
// the enlarged crop box and the rotation lets the rest be laid out in displayed coordinates. The
// legend rows are built from the same marks that are drawn on the sheet, and their number decides
// how far right the badge key starts.
constexpr double kBand = 76;

struct LegendRow {
    Rgb swatch;
    std::string text;
};

// A category without an entry in the table is shown by its raw key.
std::string categoryLabel(const std::string& key) {
    const CategoryInfo* info = categoryInfo(key);
    return info ? info->label : key;
}

// Categories appear in the order they are first met; order and numbers are parallel lists sharing
// one index. The sets count distinct item numbers, not locations: marks numbered 4, 4 and 7 in one
// category give "2 items".
std::vector<LegendRow> legendRows(const PageMarks& marks) {
    std::vector<LegendRow> rows;
    std::vector<std::string> order;
    std::vector<std::set<int>> numbers;
    for (const ItemMark& mark : marks.items) {
        const auto found = std::find(order.begin(), order.end(), mark.item->category);
        if (found == order.end()) {
            order.push_back(mark.item->category);
            numbers.push_back({mark.item->n});
        } else {
            numbers[std::size_t(found - order.begin())].insert(mark.item->n);
        }
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t n = numbers[i].size();
        rows.push_back(
            {categoryColour(order[i]),
             fmt::format("{} — {} item{}", categoryLabel(order[i]), n, n == 1 ? "" : "s")});
    }
    // One conflict can have several marks on a sheet, so its id is listed only once.
    if (!marks.conflicts.empty()) {
        std::vector<std::string> ids;
        for (const ConflictMark& mark : marks.conflicts)
            if (std::find(ids.begin(), ids.end(), mark.conflict->id) == ids.end())
                ids.push_back(mark.conflict->id);
        rows.push_back({palette::flag, fmt::format("Conflicts — {}", fmt::join(ids, ", "))});
    }
    // Guarantees at least one row, which the at.back() call in addSheetBand relies on.
    if (rows.empty()) rows.push_back({palette::rule, "Nothing counted on this sheet"});
    return rows;
}

// The crop box grown by the band on the side that is at the bottom of the displayed sheet.
Box extendedCrop(const Box& crop, int rotation, double band) {
    Box b = crop;
    // Rotation turns the page clockwise, so at 90 its right edge is displayed at the bottom and
    // only the width grows. At 270 and 0 the origin moves back by the band as well, which leaves
    // the opposite edge where it was.
    switch (rotation) {
    case 90:
        b.w += band;
        break;
    case 180:
        b.h += band;
        break;
    case 270:
        b.x -= band, b.w += band;
        break;
    default:
        b.y -= band, b.h += band;
        break;
    }
    return b;
}

} // namespace

void addSheetBand(QPDFPageObjectHelper page, const PageGeometry& geometry, PageCanvas& canvas,
                  BrandFontSet& fonts, const PageMarks& marks, const BandFacts& facts) {
    // Taken from the crop box before it grows, so the band uses the same unit as the marks on the
    // sheet.
    const double u = sheetUnit(geometry);
    const Box crop = extendedCrop(geometry.crop, geometry.rotation, kBand * u);
    // The media box must contain the grown crop box, since viewers clip the crop box to it and
    // would cut off the band.
    writePageBoxes(page, unionOf(geometry.media, crop), crop);

    SheetPainter sheet(canvas, crop, geometry.rotation);
    const double W = sheet.viewWidth();
    // The band's top edge, with y running downwards in the displayed view.
    const double B = sheet.viewHeight() - kBand * u;

    sheet.rect(0, B, W, kBand * u, {palette::white, 1, std::nullopt});
    sheet.line(0, B, W, B, {palette::rule, 0.8 * u});
    sheet.rect(0, B, W, 2 * u, {palette::gold, 1, std::nullopt});

    // Left block: the mark, the product and the plan set.
    sheet.image(fonts.mark, 22 * u, B + 14 * u, 30 * u, 30 * u);
    sheet.text({&fonts.serifMedium, 15 * u, palette::ink}, 60 * u, B + 30 * u,
               cleanText(fonts.serifMedium, fmt::format("{} overlay", kProductName)));
    sheet.text({&fonts.sans, 8.5 * u, palette::ink3}, 60 * u, B + 44 * u,
               fitText(fonts.sans, facts.planSetName, 8.5 * u, 300 * u));
    sheet.text({&fonts.sans, 7 * u, palette::ink3}, 22 * u, B + 64 * u,
               cleanText(fonts.sans, kDisclaimer));

    // The legend of what is marked on this sheet, three rows to a column.
    sheet.text({&fonts.sansBold, 8 * u, palette::ink2}, 380 * u, B + 22 * u, "On this sheet");
    const std::vector<LegendRow> rows = legendRows(marks);
    std::vector<Point> at;
    double x = 380 * u, y = B + 38 * u;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        at.push_back({x, y});
        y += 14 * u;
        // Baselines fall at 38u, 52u and 66u; the next would be 80u, past the limit, so x moves to
        // a new column, even when no row follows.
        if (y > B + 68 * u) {
            y = B + 38 * u;
            x += 170 * u;
        }
    }
    // The key stays at 760u for up to five rows; six rows leave x at 720u and push it to 900u.
    const double keyX = std::max(x + 180 * u, 760 * u);
    // A row's text is cut where the next column or the badge key begins.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Exact comparison works because rows of one column store the same computed x.
        const bool lastColumn = at[i].x == at.back().x;
        // The 13u is the swatch and its gap, the 6u a margin: a full column leaves 151u for text,
        // a lone first column of two rows 361u.
        const double room = (lastColumn ? keyX : at[i].x + 170 * u) - at[i].x - 13 * u - 6 * u;
        sheet.rect(at[i].x, at[i].y - 8 * u, 9 * u, 9 * u, {rows[i].swatch, 1, std::nullopt});
        sheet.text({&fonts.sans, 8 * u, palette::ink}, at[i].x + 13 * u, at[i].y,
                   fitText(fonts.sans, rows[i].text, 8 * u, room));
    }

    const TextStyle key{&fonts.sans, 8 * u, palette::ink};
    sheet.text({&fonts.sansBold, 8 * u, palette::ink2}, keyX, B + 22 * u, "Badges");
    sheet.text(key, keyX, B + 38 * u, "Solid number = counted");
    sheet.text(key, keyX, B + 52 * u, "Outlined number = VERIFY on the schedule");
    sheet.text(key, keyX, B + 66 * u, "Red dashed box = conflict (see index)");

    // Right block: which sheet this is and where it stands in the overlay.
    std::string name =
        facts.sheet ? facts.sheet->label : fmt::format("Page {}", facts.pageIndex + 1);
    if (facts.sheet && !facts.sheet->title.empty()) name += " · " + facts.sheet->title;
    const double right = W - 22 * u;
    const TextStyle nameStyle{&fonts.sansBold, 10 * u, palette::ink};
    sheet.textRightAligned(nameStyle, right, B + 30 * u,
                           fitText(fonts.sansBold, name, nameStyle.size, 520 * u));
    // The index pages stand in front: with 2 of them and 10 sheets, the first sheet reads "Overlay
    // page 3 of 12".
    sheet.textRightAligned({&fonts.sans, 8 * u, palette::ink3}, right, B + 44 * u,
                           fmt::format("Overlay page {} of {}",
                                       facts.indexPages + facts.pageIndex + 1,
                                       facts.indexPages + facts.pageCount));
    sheet.textRightAligned({&fonts.sans, 7.5 * u, palette::ink, 0.55}, right, B + 64 * u,
                           std::string(kPoweredBy));
}

} // namespace tessary::overlay
