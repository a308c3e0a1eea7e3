// A small plan set for the site model, built as records: a site plan and a grading plan at
// 1" = 30' (the frame), a pond grading plan at 1" = 20' tied on through four items, and a
// survey at 1" = 50' that nothing ties.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "site/model/site_model.hpp"

namespace sitescene {

using namespace tessary;

constexpr double kPageHeight = 1584;  // 22 in

// A text line centred at (inX, inY) sheet inches on an unrotated 34 × 22 in page.
inline TextLine lineAt(const std::string& text, double inX, double inY, int page) {
    TextLine line;
    line.text = text;
    line.page = page;
    double cx = inX * 72, cy = kPageHeight - inY * 72;
    line.x0 = cx - 10;
    line.x1 = cx + 10;
    line.y0 = cy - 4;
    line.y1 = cy + 4;
    line.x = line.x0;
    line.y = line.y0;
    return line;
}

// Page-space coordinates of a point given in sheet inches.
inline std::vector<double> pageXY(double inX, double inY) { return {inX * 72, kPageHeight - inY * 72}; }

inline Location locAt(int page, const std::string& sheet, double inX, double inY) {
    Location loc;
    loc.page = page;
    loc.sheet = sheet;
    loc.inX = inX;
    loc.inY = inY;
    return loc;
}

inline Item item(int n, const std::string& key, const std::string& category,
                 std::vector<Location> locs) {
    Item it;
    it.n = n;
    it.key = key;
    it.mark = key;
    it.category = category;
    it.description = key + " structure";
    it.quantity = 1;
    it.locs = std::move(locs);
    return it;
}

// A horizontal contour across the grading plan at inY, one vertex per inch from 2 to 21 in.
inline DrawnPolyline contourAt(double inY) {
    DrawnPolyline p;
    for (int i = 2; i <= 21; ++i) {
        auto xy = pageXY(i, inY);
        p.pts.insert(p.pts.end(), xy.begin(), xy.end());
    }
    p.width = 0.5;
    p.len = polylineLength(p.pts);
    return p;
}

// A closed ring of 16 vertices, radius r inches around (cx, cy); vertex 4 is its lowest point.
inline DrawnPolyline ringAt(double cx, double cy, double r) {
    DrawnPolyline p;
    for (int i = 0; i < 16; ++i) {
        double a = 2 * M_PI * i / 16;
        auto xy = pageXY(cx + r * std::cos(a), cy + r * std::sin(a));
        p.pts.insert(p.pts.end(), xy.begin(), xy.end());
    }
    p.closed = true;
    p.len = polylineLength(p.pts);
    return p;
}

struct Scene {
    std::vector<PageModel> pages;
    std::vector<Sheet> sheets;
    TakeoffResult result;
    std::map<int, std::vector<DrawnPolyline>> drawings;

    SiteInput input() const { return {pages, sheets, result, drawings}; }
};

inline Scene scene() {
    Scene s;
    const char* labels[] = {"C1.0", "C2.0", "C2.1", "V-1"};
    const char* titles[] = {"SITE PLAN", "GRADING AND DRAINAGE PLAN",
                            "STORMWATER POND GRADING PLAN", "EXISTING CONDITIONS SURVEY"};
    const char* scales[] = {"1\" = 30'", "1\" = 30'", "1\" = 20'", "1\" = 50'"};
    for (int page = 0; page < 4; ++page) {
        PageModel model;
        model.page = page;
        model.width = 2448;
        model.height = kPageHeight;
        s.pages.push_back(model);
        Sheet sheet;
        sheet.page = page;
        sheet.number = sheet.label = labels[page];
        sheet.title = titles[page];
        sheet.scale = scales[page];
        sheet.widthIn = 34;
        sheet.heightIn = 22;
        s.sheets.push_back(sheet);
    }
    auto& site = s.pages[0].lines;
    site.push_back(lineAt("EXISTING WETLAND", 5, 5, 0));
    site.push_back(lineAt("25' WETLAND SETBACK LINE", 6, 6.5, 0));
    site.push_back(lineAt("MAIN STREET", 10, 20, 0));
    site.push_back(lineAt("A VERY LONG NAME THAT GOES ON AND ON AND ON STREET", 20, 20, 0));
    site.push_back(lineAt("WETLAND", 25, 5, 0));

    auto& grading = s.pages[1].lines;
    grading.push_back(lineAt("60", 1, 1, 1));  // a scale-bar number
    grading.push_back(lineAt("100", 10, 8, 1));
    grading.push_back(lineAt("101", 10, 10, 1));
    grading.push_back(lineAt("102", 10, 12, 1));
    grading.push_back(lineAt("101.50", 15, 10.5, 1));
    grading.push_back(lineAt(" MAIN STREET ", 12, 20, 1));
    grading.push_back(lineAt("DHW = 103.20", 25, 3, 1));
    s.drawings[1] = {contourAt(8), contourAt(10), contourAt(12)};

    // The pond sheet: ring of radius 2 in around (9, 9); its label 100 on the ring's lowest point.
    auto& pond = s.pages[2].lines;
    pond.push_back(lineAt("100", 9, 11, 2));
    pond.push_back(lineAt("BOTTOM: 99.50", 25, 3, 2));
    s.drawings[2] = {ringAt(9, 9, 2)};
    s.drawings[3] = {};

    // Shown on the pond sheet (inches at 20') and a frame sheet (inches at 30'): dx 90, dy 60.
    s.result.items = {
        item(1, "POND 1", "drainage", {locAt(0, "C1.0", 7, 6), locAt(2, "C2.1", 6, 6)}),
        item(2, "CS-1", "drainage", {locAt(2, "C2.1", 9, 9), locAt(1, "C2.0", 9, 8)}),
        item(3, "MES-1", "drainage", {locAt(1, "C2.0", 11, 10), locAt(2, "C2.1", 12, 12)}),
        item(4, "MES-2", "drainage", {locAt(2, "C2.1", 3, 3), locAt(1, "C2.0", 5, 4)}),
        item(5, "CB-1", "drainage", {locAt(2, "C2.1", 15, 3)}),
        item(6, "B-1", "reference", {locAt(3, "V-1", 4, 4)}),
    };
    SiteDataRow retention;
    retention.label = "Retention Area";
    retention.value = 10000;
    retention.unit = "SF";
    s.result.areas = {retention};
    Conflict conflict;
    conflict.id = "C-01";
    conflict.attribute = "Normal water level";
    conflict.headline = "Normal water level reads 110.50 on V-1 but 110.00 on C2.1";
    conflict.values = {{"110.50", "110.50", {locAt(3, "V-1", 1, 1)}},
                       {"110.00", "110.00", {locAt(2, "C2.1", 3, 6)}}};
    s.result.conflicts = {conflict};
    CategoryTotal drainage, signs, reference;
    drainage.category = "drainage";
    drainage.label = "Drainage structures";
    drainage.display = "5 EA";
    drainage.empty = false;
    signs.category = "signs";
    reference.category = "reference";
    reference.label = "Reference (existing / borings)";
    reference.display = "1 EA";
    reference.empty = false;
    s.result.totals = {drainage, signs, reference};
    s.result.sheets = s.sheets;
    return s;
}

} // namespace sitescene
