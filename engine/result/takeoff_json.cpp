/*
 * Converts a takeoff result to JSON and back, one pair of to_json and from_json for each record
 * type. The JSON library picks these overloads by type, so converting a TakeoffResult works down
 * through its sheets, items, conflicts and totals to the single locations. The two sides have to
 * agree on key names and on which keys may be absent: a key read with at() throws when it is
 * missing, while optional fields and most lists of records tolerate that. A new field therefore
 * needs a line on both sides, and a tolerant read if stored results lack it.
 */
#include "result/takeoff_json.hpp"

#include <cmath>

namespace tessary {

Json jsonNumber(double x) {
    if (std::isfinite(x) && std::floor(x) == x && std::fabs(x) < 9007199254740992.0)
        return Json(static_cast<int64_t>(x));
    return Json(x);
}

namespace {

// Starts from an explicit array so that an empty vector becomes [] and not null. Each element goes
// through the to_json for its type, and the order is kept.
template <typename T> Json list(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& x : v) a.push_back(Json(x));
    return a;
}

// Reads a list that may be absent: a missing key gives an empty vector, as does a null, which has
// nothing to iterate over. An element that does not convert still throws.
template <typename T> std::vector<T> readList(const Json& j, const char* key) {
    std::vector<T> out;
    if (j.contains(key))
        for (const Json& x : j.at(key)) out.push_back(x.get<T>());
    return out;
}

} // namespace

// Assigning a fresh object first discards whatever j held before. The doubles go through
// jsonNumber, while page is an int already and needs no such step.
void to_json(Json& j, const Location& v) {
    j = Json::object();
    j["page"] = v.page;
    j["sheet"] = v.sheet;
    j["x"] = jsonNumber(v.x);
    j["y"] = jsonNumber(v.y);
    j["x0"] = jsonNumber(v.x0);
    j["y0"] = jsonNumber(v.y0);
    j["x1"] = jsonNumber(v.x1);
    j["y1"] = jsonNumber(v.y1);
    j["inX"] = jsonNumber(v.inX);
    j["inY"] = jsonNumber(v.inY);
    j["text"] = v.text;
}

// A sheet without a scale still carries the key, as null, because the reader demands it. The
// second reading, the notes and the fingerprint are left out altogether when there are none.
void to_json(Json& j, const Sheet& v) {
    j = Json::object();
    j["page"] = v.page;
    j["number"] = v.number;
    j["title"] = v.title;
    j["scale"] = v.scale ? Json(*v.scale) : Json(nullptr);
    j["kind"] = v.kind;
    j["widthIn"] = jsonNumber(v.widthIn);
    j["heightIn"] = jsonNumber(v.heightIn);
    j["label"] = v.label;
    if (v.titleBlock) j["titleBlock"] = *v.titleBlock;
    if (!v.notes.empty()) j["notes"] = list(v.notes);
    if (v.fingerprint) j["fingerprint"] = *v.fingerprint;
}

void to_json(Json& j, const TitleBlockField& v) {
    j = Json::object();
    j["value"] = v.value;
    j["label"] = v.label;
    j["x0"] = jsonNumber(v.x0);
    j["y0"] = jsonNumber(v.y0);
    j["x1"] = jsonNumber(v.x1);
    j["y1"] = jsonNumber(v.y1);
    j["inViews"] = v.inViews;
}

void to_json(Json& j, const TitleBlockReading& v) {
    // Both branches have to be Json for the conditional to compile. A field that was not found is
    // written as null, so all four keys are present in the output.
    const auto field = [](const std::optional<TitleBlockField>& f) { return f ? Json(*f) : Json(nullptr); };
    j = Json::object();
    j["number"] = field(v.number);
    j["title"] = field(v.title);
    j["scale"] = field(v.scale);
    j["project"] = field(v.project);
}

void to_json(Json& j, const SheetNote& v) {
    j = Json::object();
    j["text"] = v.text;
    j["verify"] = v.verify;
}

// The note and the existing flag are the only keys left out when unset; the reader takes their
// absence to mean unset.
void to_json(Json& j, const Item& v) {
    j = Json::object();
    j["key"] = v.key;
    j["mark"] = v.mark;
    j["category"] = v.category;
    j["description"] = v.description;
    j["dimensions"] = v.dimensions;
    j["spec"] = v.spec;
    j["quantity"] = jsonNumber(v.quantity);
    j["quantityKnown"] = v.quantityKnown;
    j["work"] = v.work;
    j["unit"] = v.unit;
    j["sheets"] = v.sheets;
    j["locs"] = list(v.locs);
    j["status"] = v.status;
    j["reason"] = v.reason;
    if (v.note) j["note"] = *v.note;
    j["source"] = v.source;
    // Tests whether the flag was set, not what it says: an explicit false is written, and stays
    // distinct from unknown.
    if (v.existing) j["existing"] = *v.existing;
    j["n"] = v.n;
}

void to_json(Json& j, const ConflictValue& v) {
    j = Json::object();
    j["value"] = v.value;
    j["display"] = v.display;
    j["locs"] = list(v.locs);
}

void to_json(Json& j, const Conflict& v) {
    j = Json::object();
    j["id"] = v.id;
    j["kind"] = v.kind;
    j["attribute"] = v.attribute;
    j["subject"] = v.subject;
    j["values"] = list(v.values);
    j["headline"] = v.headline;
    j["why"] = v.why;
    j["delta"] = v.delta;
    j["severity"] = v.severity;
}

void to_json(Json& j, const TotalPart& v) {
    j = Json::object();
    j["unit"] = v.unit;
    j["work"] = v.work;
    j["total"] = jsonNumber(v.total);
}

// The parts keep their separate units and work kinds; display is stored as text beside them, so a
// reader need not format the totals again.
void to_json(Json& j, const CategoryTotal& v) {
    j = Json::object();
    j["category"] = v.category;
    j["label"] = v.label;
    j["unitHint"] = v.unitHint;
    j["rows"] = v.rows;
    j["verify"] = v.verify;
    j["unknown"] = v.unknown;
    j["parts"] = list(v.parts);
    j["display"] = v.display;
    j["empty"] = v.empty;
}

void to_json(Json& j, const Truth& v) {
    j = Json::object();
    j["found"] = v.found;
    j["categorized"] = v.categorized;
    j["other"] = v.other;
    j["unknown"] = v.unknown;
    j["verify"] = v.verify;
    j["offSheet"] = v.offSheet;
    j["sheetsWithNoItems"] = v.sheetsWithNoItems;
    j["ok"] = v.ok;
    j["misses"] = v.misses;
    // Left out when empty; from_json then leaves the vector as it was, which is empty in a new
    // Truth.
    if (!v.uncounted.empty()) j["uncounted"] = v.uncounted;
}

void to_json(Json& j, const SiteDataRow& v) {
    j = Json::object();
    j["label"] = v.label;
    j["value"] = jsonNumber(v.value);
    j["unit"] = v.unit;
    j["loc"] = Json(v.loc);
}

void to_json(Json& j, const PlanSet& v) {
    j = Json::object();
    j["name"] = v.name;
    j["fileName"] = v.fileName;
    // Already a 64-bit integer, so it is stored directly, without passing through a double.
    j["bytes"] = v.bytes;
    j["pages"] = v.pages;
}

// The top of the record: single records are converted with Json(), vectors of records with list(),
// and vectors of strings by the library itself.
void to_json(Json& j, const TakeoffResult& v) {
    j = Json::object();
    j["engineVersion"] = v.engineVersion;
    j["planSet"] = Json(v.planSet);
    j["sheets"] = list(v.sheets);
    j["items"] = list(v.items);
    j["conflicts"] = list(v.conflicts);
    j["totals"] = list(v.totals);
    j["truth"] = Json(v.truth);
    j["areas"] = list(v.areas);
    j["notes"] = v.notes;
    j["startedAt"] = v.startedAt;
    j["finishedAt"] = v.finishedAt;
    j["elapsedMs"] = v.elapsedMs;
}

// Every key is required. A coordinate that jsonNumber stored as an integer reads back as the same
// double, so 36 becomes 36.0 again.
void from_json(const Json& j, Location& v) {
    v.page = j.at("page").get<int>();
    v.sheet = j.at("sheet").get<std::string>();
    v.x = j.at("x").get<double>();
    v.y = j.at("y").get<double>();
    v.x0 = j.at("x0").get<double>();
    v.y0 = j.at("y0").get<double>();
    v.x1 = j.at("x1").get<double>();
    v.y1 = j.at("y1").get<double>();
    v.inX = j.at("inX").get<double>();
    v.inY = j.at("inY").get<double>();
    v.text = j.at("text").get<std::string>();
}

// Reads both older and newer stored sheets: the fields up to label are required, the later ones
// are not. Where a later key is absent the member is left untouched, so v should be a new Sheet,
// as it is when get or readList creates it.
void from_json(const Json& j, Sheet& v) {
    v.page = j.at("page").get<int>();
    v.number = j.at("number").get<std::string>();
    v.title = j.at("title").get<std::string>();
    // The key itself has to be there; only its value may be null.
    if (j.at("scale").is_null()) v.scale.reset();
    else v.scale = j.at("scale").get<std::string>();
    v.kind = j.at("kind").get<std::string>();
    v.widthIn = j.at("widthIn").get<double>();
    v.heightIn = j.at("heightIn").get<double>();
    v.label = j.at("label").get<std::string>();
    if (j.contains("titleBlock") && !j.at("titleBlock").is_null())
        v.titleBlock = j.at("titleBlock").get<TitleBlockReading>();
    if (j.contains("notes")) v.notes = readList<SheetNote>(j, "notes");
    // Anything but a string, null included, counts as no fingerprint instead of making the whole
    // result unreadable.
    if (j.contains("fingerprint") && j.at("fingerprint").is_string())
        v.fingerprint = j.at("fingerprint").get<std::string>();
}

void from_json(const Json& j, TitleBlockField& v) {
    v.value = j.at("value").get<std::string>();
    v.label = j.at("label").get<std::string>();
    v.x0 = j.at("x0").get<double>();
    v.y0 = j.at("y0").get<double>();
    v.x1 = j.at("x1").get<double>();
    v.y1 = j.at("y1").get<double>();
    // A missing key reads as false, meaning the value was not taken from the view titles.
    v.inViews = j.value("inViews", false);
}

void from_json(const Json& j, TitleBlockReading& v) {
    // A missing key and a null both mean that the field was not found, which matches the null that
    // to_json writes.
    const auto field = [&](const char* key) -> std::optional<TitleBlockField> {
        if (!j.contains(key) || j.at(key).is_null()) return std::nullopt;
        return j.at(key).get<TitleBlockField>();
    };
    v.number = field("number");
    v.title = field("title");
    v.scale = field("scale");
    v.project = field("project");
}

void from_json(const Json& j, SheetNote& v) {
    v.text = j.at("text").get<std::string>();
    v.verify = j.at("verify").get<bool>();
}

// Unlike the later sheet fields, an absent note or existing flag is reset here, so no old value
// survives in a reused Item. When one of these keys is present it has to hold a value of its type;
// a null throws.
void from_json(const Json& j, Item& v) {
    v.key = j.at("key").get<std::string>();
    v.mark = j.at("mark").get<std::string>();
    v.category = j.at("category").get<std::string>();
    v.description = j.at("description").get<std::string>();
    v.dimensions = j.at("dimensions").get<std::string>();
    v.spec = j.at("spec").get<std::string>();
    v.quantity = j.at("quantity").get<double>();
    v.quantityKnown = j.at("quantityKnown").get<bool>();
    v.work = j.at("work").get<std::string>();
    v.unit = j.at("unit").get<std::string>();
    v.sheets = j.at("sheets").get<std::vector<std::string>>();
    // The locations may be missing and then read as none, whereas the sheet names just above are
    // required.
    v.locs = readList<Location>(j, "locs");
    v.status = j.at("status").get<std::string>();
    v.reason = j.at("reason").get<std::string>();
    if (j.contains("note")) v.note = j.at("note").get<std::string>();
    else v.note.reset();
    v.source = j.at("source").get<std::string>();
    if (j.contains("existing")) v.existing = j.at("existing").get<bool>();
    else v.existing.reset();
    v.n = j.at("n").get<int>();
}

void from_json(const Json& j, ConflictValue& v) {
    v.value = j.at("value").get<std::string>();
    v.display = j.at("display").get<std::string>();
    v.locs = readList<Location>(j, "locs");
}

// The order of the values survives the round trip, as does each value's own list of locations.
void from_json(const Json& j, Conflict& v) {
    v.id = j.at("id").get<std::string>();
    v.kind = j.at("kind").get<std::string>();
    v.attribute = j.at("attribute").get<std::string>();
    v.subject = j.at("subject").get<std::string>();
    v.values = readList<ConflictValue>(j, "values");
    v.headline = j.at("headline").get<std::string>();
    v.why = j.at("why").get<std::string>();
    v.delta = j.at("delta").get<std::string>();
    v.severity = j.at("severity").get<std::string>();
}

void from_json(const Json& j, TotalPart& v) {
    v.unit = j.at("unit").get<std::string>();
    v.work = j.at("work").get<std::string>();
    v.total = j.at("total").get<double>();
}

void from_json(const Json& j, CategoryTotal& v) {
    v.category = j.at("category").get<std::string>();
    v.label = j.at("label").get<std::string>();
    v.unitHint = j.at("unitHint").get<std::string>();
    v.rows = j.at("rows").get<int>();
    v.verify = j.at("verify").get<int>();
    v.unknown = j.at("unknown").get<int>();
    v.parts = readList<TotalPart>(j, "parts");
    v.display = j.at("display").get<std::string>();
    v.empty = j.at("empty").get<bool>();
}

// The counts and ok are taken as stored, not worked out again from the items.
void from_json(const Json& j, Truth& v) {
    v.found = j.at("found").get<int>();
    v.categorized = j.at("categorized").get<int>();
    v.other = j.at("other").get<int>();
    v.unknown = j.at("unknown").get<int>();
    v.verify = j.at("verify").get<int>();
    v.offSheet = j.at("offSheet").get<int>();
    v.sheetsWithNoItems = j.at("sheetsWithNoItems").get<std::vector<std::string>>();
    v.ok = j.at("ok").get<bool>();
    v.misses = j.at("misses").get<std::vector<std::string>>();
    // Read only if present, since to_json leaves the key out when nothing was uncounted.
    if (j.contains("uncounted")) v.uncounted = j.at("uncounted").get<std::vector<std::string>>();
}

void from_json(const Json& j, SiteDataRow& v) {
    v.label = j.at("label").get<std::string>();
    v.value = j.at("value").get<double>();
    v.unit = j.at("unit").get<std::string>();
    v.loc = j.at("loc").get<Location>();
}

void from_json(const Json& j, PlanSet& v) {
    v.name = j.at("name").get<std::string>();
    v.fileName = j.at("fileName").get<std::string>();
    // Read as 64 bits, so a file size beyond the range of an int is kept.
    v.bytes = j.at("bytes").get<int64_t>();
    v.pages = j.at("pages").get<int>();
}

// The lists of records may be missing, but the plan set, the truth record, the notes and the times
// are required. An exception from any depth passes through and leaves v partly filled, so a caller
// reading into an existing object should discard it then.
void from_json(const Json& j, TakeoffResult& v) {
    // Replaces the default of the running engine with the stored version, so a result read back
    // still names the engine version it was saved with.
    v.engineVersion = j.at("engineVersion").get<std::string>();
    v.planSet = j.at("planSet").get<PlanSet>();
    v.sheets = readList<Sheet>(j, "sheets");
    v.items = readList<Item>(j, "items");
    v.conflicts = readList<Conflict>(j, "conflicts");
    v.totals = readList<CategoryTotal>(j, "totals");
    v.truth = j.at("truth").get<Truth>();
    v.areas = readList<SiteDataRow>(j, "areas");
    v.notes = j.at("notes").get<std::vector<std::string>>();
    v.startedAt = j.at("startedAt").get<std::string>();
    v.finishedAt = j.at("finishedAt").get<std::string>();
    v.elapsedMs = j.at("elapsedMs").get<int64_t>();
}

} // namespace tessary
