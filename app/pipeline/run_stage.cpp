#include "app/pipeline/run_stage.hpp"

namespace tessary {

namespace {

std::optional<int> positiveOrZeroInt(const Json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

} // namespace

RunStage stageFromWorkerProgress(const Json& message) {
    RunStage stage;
    const std::string phase = message.value("phase", std::string());
    stage.step = phase == "overlay" || phase == "schedule" ? "markup" : "read";
    stage.message = message.value("message", std::string());
    stage.page = positiveOrZeroInt(message, "page");
    stage.pages = positiveOrZeroInt(message, "pages");
    if (stage.page && stage.pages && *stage.page != 0 && *stage.pages != 0)
        stage.fraction = static_cast<double>(*stage.page) / *stage.pages;
    return stage;
}

void to_json(Json& j, const RunStage& v) {
    j = Json::object();
    j["step"] = v.step;
    j["message"] = v.message;
    if (v.page) j["page"] = *v.page;
    if (v.pages) j["pages"] = *v.pages;
    if (v.fraction) j["fraction"] = *v.fraction;
}

} // namespace tessary
