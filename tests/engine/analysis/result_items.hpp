// Items and sheets made in a line, for tests of the steps after detection.
#pragma once

#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::testing {

// Without a sheet name the location gets "S" plus its zero-based page, so spot(1, 2, 20) lies on
// "S1".
inline Location spot(int page, double inX, double inY, const std::string& sheet = "") {
    Location loc;
    loc.page = page;
    loc.sheet = sheet.empty() ? "S" + std::to_string(page) : sheet;
    loc.inX = inX;
    loc.inY = inY;
    return loc;
}

// Sheets takes one entry per location, in order and with repeats kept. Pass {} for an item with no
// location.
inline Item item(const std::string& key, const std::string& category,
                 std::vector<Location> locs = {spot(0, 1, 1)}) {
    Item it;
    it.key = key;
    it.category = category;
    it.locs = std::move(locs);
    for (const Location& loc : it.locs)
        it.sheets.push_back(loc.sheet);
    return it;
}

// Cases at a sheet's edge rely on this fixed size of 36 by 24 inches.
inline Sheet sheet(int page, const std::string& number, const std::string& title = "",
                   const std::string& kind = "vector") {
    Sheet s;
    s.page = page;
    s.number = number;
    s.title = title;
    s.kind = kind;
    s.widthIn = 36;
    s.heightIn = 24;
    s.label = number.empty() ? "Page " + std::to_string(page + 1) : number;
    return s;
}

} // namespace tessary::testing
