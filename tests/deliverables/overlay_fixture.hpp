// Small plan sets and Takeoff results for the overlay's tests.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "pdf_builder.hpp"
#include "result/takeoff.hpp"

namespace tessary::testing {

// One page per setup, each with the text "ORIGINAL {i}" near its lower-left corner.
inline std::vector<unsigned char> planSetPdf(const std::vector<planset::PageSetup>& pages) {
    // Pages are added in the order of the setups, so the number in the text shows which original
    // page a later page came from.
    planset::PdfBuilder builder;
    for (std::size_t i = 0; i < pages.size(); ++i)
        builder.addPage(pages[i]).text(pages[i].ox + 40, pages[i].oy + 40, 20,
                                       fmt::format("ORIGINAL {}", i + 1));
    return builder.build();
}

// `count` full-size sheets, unrotated.
inline std::vector<unsigned char> planSetPdf(int count) {
    // The count must not be negative, as the cast would turn it into a huge size.
    return planSetPdf(
        std::vector<planset::PageSetup>(static_cast<std::size_t>(count), planset::PageSetup{}));
}

// Sheets "S-1" … "S-{count}" titled "Sheet {i}", in page order.
inline TakeoffResult resultWithSheets(int count) {
    TakeoffResult r;
    r.planSet.name = "Harbor Plaza";
    r.planSet.pages = count;
    for (int i = 0; i < count; ++i) {
        Sheet s;
        s.page = i;
        // Pages count from 0 and sheet numbers from 1, so page 0 is "S-1". Label and number are
        // the same.
        s.number = s.label = fmt::format("S-{}", i + 1);
        s.title = fmt::format("Sheet {}", i + 1);
        s.kind = "vector";
        r.sheets.push_back(s);
    }
    // Fixed values, so output that shows them is the same on every run.
    r.finishedAt = "2026-12-14T07:44:05.123Z";
    r.elapsedMs = 4200;
    return r;
}

inline Location boxAt(const TakeoffResult& r, int page, double x0, double y0, double x1,
                      double y1) {
    Location loc;
    loc.page = page;
    // The page must be one of the result's sheets; at() throws std::out_of_range otherwise.
    loc.sheet = r.sheets.at(static_cast<std::size_t>(page)).label;
    loc.x0 = x0, loc.y0 = y0, loc.x1 = x1, loc.y1 = y1;
    // The point is the middle of the box: 200 to 240 by 200 to 210 gives 220, 205.
    loc.x = (x0 + x1) / 2, loc.y = (y0 + y1) / 2;
    return loc;
}

inline Item itemAt(int n, std::string category, Location loc, std::string status = "OK") {
    Item item;
    item.n = n;
    item.key = fmt::format("K{}", n);
    item.category = std::move(category);
    item.status = std::move(status);
    item.description = fmt::format("Item {}", n);
    item.quantity = 1;
    item.locs = {std::move(loc)};
    return item;
}

// Puts every location under a single reading "1", so the conflict can mark several places without
// readings that differ.
inline Conflict conflictAt(std::string id, std::string headline, std::vector<Location> locs) {
    Conflict c;
    c.id = std::move(id);
    c.headline = std::move(headline);
    ConflictValue value;
    value.value = value.display = "1";
    value.locs = std::move(locs);
    c.values = {value};
    return c;
}

} // namespace tessary::testing
