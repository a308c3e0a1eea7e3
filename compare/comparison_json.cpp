#include "compare/comparison_json.hpp"

namespace tessary {

namespace {

template <typename T> Json optional(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

void to_json(Json& j, const ComparedSet& v) {
    j = Json::object();
    j["name"] = v.name;
    j["fileName"] = v.fileName;
    j["sheets"] = v.sheets;
    j["items"] = v.items;
    j["finishedAt"] = v.finishedAt;
}

void to_json(Json& j, const SheetSide& v) {
    j = Json::object();
    j["page"] = v.page;
    j["label"] = v.label;
}

void to_json(Json& j, const SheetChange& v) {
    j = Json::object();
    j["change"] = v.change;
    j["number"] = v.number;
    j["title"] = v.title;
    j["before"] = optional(v.before);
    j["after"] = optional(v.after);
}

void to_json(Json& j, const ItemSide& v) {
    j = Json::object();
    j["n"] = v.n;
    j["quantity"] = jsonNumber(v.quantity);
    j["quantityKnown"] = v.quantityKnown;
    j["unit"] = v.unit;
    j["status"] = v.status;
    j["loc"] = Json(v.loc);
}

void to_json(Json& j, const ItemChange& v) {
    j = Json::object();
    j["change"] = v.change;
    j["category"] = v.category;
    j["mark"] = v.mark;
    j["description"] = v.description;
    j["before"] = optional(v.before);
    j["after"] = optional(v.after);
}

void to_json(Json& j, const ConflictSide& v) {
    j = Json::object();
    j["id"] = v.id;
    j["loc"] = optional(v.loc);
}

void to_json(Json& j, const ConflictChange& v) {
    j = Json::object();
    j["change"] = v.change;
    j["kind"] = v.kind;
    j["attribute"] = v.attribute;
    j["subject"] = v.subject;
    j["headline"] = v.headline;
    j["severity"] = v.severity;
    j["before"] = optional(v.before);
    j["after"] = optional(v.after);
}

void to_json(Json& j, const TotalChange& v) {
    j = Json::object();
    j["category"] = v.category;
    j["label"] = v.label;
    j["before"] = v.before;
    j["after"] = v.after;
    j["changed"] = v.changed;
}

void to_json(Json& j, const ChangeCounts& v) {
    j = Json::object();
    j["sheetsAdded"] = v.sheetsAdded;
    j["sheetsRemoved"] = v.sheetsRemoved;
    j["sheetsRevised"] = v.sheetsRevised;
    j["sheetsUnchecked"] = v.sheetsUnchecked;
    j["itemsChanged"] = v.itemsChanged;
    j["itemsNew"] = v.itemsNew;
    j["itemsGone"] = v.itemsGone;
    j["conflictsNew"] = v.conflictsNew;
    j["conflictsResolved"] = v.conflictsResolved;
    j["conflictsOpen"] = v.conflictsOpen;
    j["totalsChanged"] = v.totalsChanged;
}

void to_json(Json& j, const Comparison& v) {
    j = Json::object();
    j["before"] = Json(v.before);
    j["after"] = Json(v.after);
    j["verdict"] = v.verdict;
    j["headline"] = v.headline;
    j["matchedSheets"] = v.matchedSheets;
    j["counts"] = Json(v.counts);
    j["sheets"] = v.sheets;
    j["items"] = v.items;
    j["conflicts"] = v.conflicts;
    j["totals"] = v.totals;
    j["notes"] = v.notes;
}

} // namespace tessary
