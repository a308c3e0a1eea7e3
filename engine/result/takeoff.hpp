// The Takeoff result: the one record an analysis produces and every later stage reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessary {

inline constexpr const char* kEngineVersion = "1.0.0";

// One spot on one sheet. Box in raw page units (y upward); inX/inY in inches from the
// top-left corner of the sheet as displayed, one decimal.
struct Location {
    int page = 0;
    std::string sheet;
    double x = 0, y = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double inX = 0, inY = 0;
    std::string text;
};

// One field of a title block as the second reading found it: its value, the caption it was
// printed under ("DWG NO."; empty when the value stood alone) and where the value is, in raw
// page units. A scale the title block does not state may come from the sheet's view titles
// when they all state the same one (`inViews`).
struct TitleBlockField {
    std::string value;
    std::string label;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool inViews = false;
};

// The second reading of a sheet's title block, beside the sheet index's own rules.
struct TitleBlockReading {
    std::optional<TitleBlockField> number, title, scale, project;
};

// A remark on one sheet: where a value was read, or (verify) a second reading that disagrees.
struct SheetNote {
    std::string text;
    bool verify = false;
};

struct Sheet {
    int page = 0;
    std::string number;
    std::string title;
    std::optional<std::string> scale;
    std::string kind;  // "vector", "mixed" or "raster"
    double widthIn = 0;
    double heightIn = 0;
    std::string label;
    // Added after the fields above: the second reading (vector and mixed sheets) and the
    // notes it gave the sheet.
    std::optional<TitleBlockReading> titleBlock;
    std::vector<SheetNote> notes;
    // A digest of the sheet's text lines, so two versions of a set can tell a revised sheet
    // from an unchanged one; results stored before it was added have none.
    std::optional<std::string> fingerprint;
};

struct Item {
    std::string key;
    std::string mark;
    std::string category;
    std::string description;
    std::string dimensions;
    std::string spec;
    double quantity = 0;
    bool quantityKnown = true;
    std::string work = "new";  // "new" or "removal"
    std::string unit = "EA";
    std::vector<std::string> sheets;
    std::vector<Location> locs;
    std::string status = "OK";  // "OK" or "VERIFY"
    std::string reason;
    std::optional<std::string> note;
    std::string source;
    std::optional<bool> existing;
    int n = 0;
};

struct ConflictValue {
    std::string value;
    std::string display;
    std::vector<Location> locs;
};

struct Conflict {
    std::string id;
    std::string kind;
    std::string attribute;
    std::string subject;
    std::vector<ConflictValue> values;
    std::string headline;
    std::string why;
    std::string delta;
    std::string severity;  // "high" or "medium"
};

struct TotalPart {
    std::string unit;
    std::string work;
    double total = 0;
};

struct CategoryTotal {
    std::string category;
    std::string label;
    std::string unitHint;
    int rows = 0;
    int verify = 0;
    int unknown = 0;
    std::vector<TotalPart> parts;
    std::string display;
    bool empty = true;
};

struct Truth {
    int found = 0;
    int categorized = 0;
    int other = 0;
    int unknown = 0;
    int verify = 0;
    int offSheet = 0;
    std::vector<std::string> sheetsWithNoItems;
    bool ok = true;
    std::vector<std::string> misses;
    // What the drawings left uncounted, in plain words (these are among the misses too);
    // written out only when there is any.
    std::vector<std::string> uncounted;
};

struct SiteDataRow {
    std::string label;
    double value = 0;
    std::string unit;
    Location loc;
};

struct PlanSet {
    std::string name;
    std::string fileName;
    int64_t bytes = 0;
    int pages = 0;
};

struct TakeoffResult {
    std::string engineVersion = kEngineVersion;
    PlanSet planSet;
    std::vector<Sheet> sheets;
    std::vector<Item> items;
    std::vector<Conflict> conflicts;
    std::vector<CategoryTotal> totals;
    Truth truth;
    std::vector<SiteDataRow> areas;
    std::vector<std::string> notes;
    std::string startedAt;
    std::string finishedAt;
    int64_t elapsedMs = 0;
};

// "{sheet} @ {inX} in right, {inY} in down" — reports and the workbook.
std::string formatLocation(const Location& loc);
// "{sheet} · {inX} in right, {inY} in down" — on-screen lists.
std::string locationLabel(const Location& loc);

} // namespace tessary
