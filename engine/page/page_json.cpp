/*
 * Turns a page model into nested JSON: the page conversion relies on the line conversion for its
 * lines, and writes blocks out in place, as they have no conversion here.
 */
#include "page/page_json.hpp"

namespace tessary {

void to_json(Json& j, const TextLine& v) {
    j = Json::object();
    j["text"] = v.text;
    j["page"] = v.page;
    j["x"] = jsonNumber(v.x);
    j["y"] = jsonNumber(v.y);
    j["w"] = jsonNumber(v.w);
    j["size"] = jsonNumber(v.size);
    j["angle"] = jsonNumber(v.angle);
    j["x0"] = jsonNumber(v.x0);
    j["y0"] = jsonNumber(v.y0);
    j["x1"] = jsonNumber(v.x1);
    j["y1"] = jsonNumber(v.y1);
}

// blockOfLine gets no key; which block holds a line shows only in the nesting under "blocks".
void to_json(Json& j, const PageModel& v) {
    j = Json::object();
    j["page"] = v.page;
    j["width"] = jsonNumber(v.width);
    j["height"] = jsonNumber(v.height);
    j["ox"] = jsonNumber(v.ox);
    j["oy"] = jsonNumber(v.oy);
    j["rotate"] = v.rotate;
    Json lines = Json::array();
    for (const TextLine& l : v.lines) lines.push_back(Json(l));
    j["lines"] = std::move(lines);
    Json blocks = Json::array();
    for (const TextBlock& b : v.blocks) {
        Json bj = Json::object();
        Json bl = Json::array();
        for (int i : b.lines) bl.push_back(Json(v.lines[static_cast<std::size_t>(i)]));
        bj["lines"] = std::move(bl);
        bj["text"] = b.text;
        bj["page"] = b.page;
        bj["x0"] = jsonNumber(b.x0);
        bj["y0"] = jsonNumber(b.y0);
        bj["x1"] = jsonNumber(b.x1);
        bj["y1"] = jsonNumber(b.y1);
        blocks.push_back(std::move(bj));
    }
    j["blocks"] = std::move(blocks);
    j["imageCoverage"] = jsonNumber(v.imageCoverage);
    j["kind"] = v.kind;
}

} // namespace tessary
