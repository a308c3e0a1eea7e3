#include "site/model/site_model_json.hpp"

namespace tessary {

namespace {

Json numbers(const std::vector<double>& values) {
    Json a = Json::array();
    for (double v : values) a.push_back(jsonNumber(v));
    return a;
}

Json optionalNumber(const std::optional<double>& v) { return v ? jsonNumber(*v) : Json(nullptr); }

template <typename T, typename F> Json list(const std::vector<T>& values, F toJson) {
    Json a = Json::array();
    for (const T& v : values) a.push_back(toJson(v));
    return a;
}

Json elevationJson(const ElevationPoint& v) {
    return {{"x", jsonNumber(v.x)}, {"y", jsonNumber(v.y)}, {"z", jsonNumber(v.z)},
            {"kind", v.kind},       {"sheet", v.sheet}};
}

Json contourJson(const ContourLine& v) {
    return {{"z", jsonNumber(v.z)}, {"pts", numbers(v.pts)}, {"sheet", v.sheet}};
}

Json placedJson(const PlacedItem& v) {
    return {{"n", v.n},
            {"key", v.key},
            {"mark", v.mark},
            {"category", v.category},
            {"description", v.description},
            {"quantity", jsonNumber(v.quantity)},
            {"unit", v.unit},
            {"quantityKnown", v.quantityKnown},
            {"work", v.work},
            {"status", v.status},
            {"sheet", v.sheet},
            {"x", jsonNumber(v.x)},
            {"y", jsonNumber(v.y)}};
}

Json unplacedJson(const UnplacedItem& v) {
    return {{"n", v.n},
            {"description", v.description},
            {"sheet", v.sheet},
            {"why", v.why},
            {"category", v.category},
            {"quantity", jsonNumber(v.quantity)},
            {"unit", v.unit},
            {"quantityKnown", v.quantityKnown},
            {"work", v.work}};
}

Json countJson(const CategoryCount& v) {
    return {{"category", v.category},
            {"label", v.label},
            {"display", v.display},
            {"placed", v.placed}};
}

Json landmarkJson(const Landmark& v) {
    if (v.kind != "conflict")
        return {{"kind", v.kind}, {"label", v.label}, {"x", jsonNumber(v.x)},
                {"y", jsonNumber(v.y)}};
    return {{"kind", v.kind},         {"id", v.id}, {"label", v.label},
            {"headline", v.headline}, {"x", jsonNumber(v.x)}, {"y", jsonNumber(v.y)},
            {"values", v.values}};
}

Json tieJson(const SheetTie& v) {
    return {{"sheet", v.sheet},
            {"fromFeetPerInch", jsonNumber(v.fromFeetPerInch)},
            {"dx", jsonNumber(v.dx)},
            {"dy", jsonNumber(v.dy)},
            {"points", v.points},
            {"residualFt", jsonNumber(v.residualFt)},
            {"via", v.via}};
}

Json heights(const std::vector<float>& z) {
    Json a = Json::array();
    // A float widens to a double exactly, so the list reads back to the same 32-bit values.
    for (float v : z) a.push_back(jsonNumber(static_cast<double>(v)));
    return a;
}

} // namespace

void to_json(Json& j, const SiteModel& v) {
    j = Json::object();
    j["source"] = {{"sheets", v.source.sheets}, {"feetPerInch", jsonNumber(v.source.feetPerInch)}};
    j["bounds"] = {{"x0", jsonNumber(v.bounds.x0)},
                   {"y0", jsonNumber(v.bounds.y0)},
                   {"x1", jsonNumber(v.bounds.x1)},
                   {"y1", jsonNumber(v.bounds.y1)}};
    j["grid"] = {{"nx", v.grid.nx}, {"ny", v.grid.ny}, {"z", heights(v.grid.z)}};
    j["zmin"] = jsonNumber(v.zmin);
    j["zmax"] = jsonNumber(v.zmax);
    j["elevations"] = list(v.elevations, elevationJson);
    j["contours"] = list(v.contours, contourJson);
    j["pond"] = v.pond ? Json{{"z", jsonNumber(v.pond->z)},
                              {"ring", numbers(v.pond->ring)},
                              {"bottom", optionalNumber(v.pond->bottom)},
                              {"dhw", optionalNumber(v.pond->dhw)}}
                       : Json(nullptr);
    j["placed"] = list(v.placed, placedJson);
    j["unplaced"] = list(v.unplaced, unplacedJson);
    j["counts"] = list(v.counts, countJson);
    j["notes"] = v.notes;
    j["plate"] = v.plate ? Json{{"label", v.plate->label},
                                {"page", v.plate->page},
                                {"overlayPage", v.plate->overlayPage},
                                {"widthFt", jsonNumber(v.plate->widthFt)},
                                {"heightFt", jsonNumber(v.plate->heightFt)}}
                         : Json(nullptr);
    j["landmarks"] = list(v.landmarks, landmarkJson);
    j["pondPlan"] = v.pondPlan ? Json{{"ring", numbers(v.pondPlan->ring)},
                                      {"areaSF", optionalNumber(v.pondPlan->areaSF)},
                                      {"bottom", optionalNumber(v.pondPlan->bottom)},
                                      {"source", v.pondPlan->source}}
                               : Json(nullptr);
    j["ties"] = list(v.ties, tieJson);
}

} // namespace tessary
