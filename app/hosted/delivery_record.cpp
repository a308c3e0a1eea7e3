#include "app/hosted/delivery_record.hpp"

namespace tessary {

bool DeliveryAnswer::delivered() const {
    const auto ok = fields.find("ok");
    return ok != fields.end() && ok->is_boolean() && ok->get<bool>();
}

int DeliveryAnswer::status() const {
    const auto status = fields.find("status");
    return status != fields.end() && status->is_number_integer() ? status->get<int>() : 0;
}

DeliveryAnswer offlineAnswer() {
    DeliveryAnswer answer;
    answer.fields["ok"] = false;
    answer.fields["status"] = 0;
    answer.fields["reason"] = "offline";
    return answer;
}

DeliveryAnswer answerFrom(int status, const std::string& body) {
    DeliveryAnswer answer;
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_object()) answer.fields = std::move(parsed);
    answer.fields["status"] = status;
    return answer;
}

void to_json(Json& j, const DeliveryRecord& v) {
    j = Json::object();
    j["plan_set_id"] = v.planSetId;
    j["version"] = v.version;
    j["name"] = v.name;
    j["files"] = v.files;
    j["summary"] = v.summary;
}

void from_json(const Json& j, DeliveryRecord& v) {
    v.planSetId = j.at("plan_set_id").get<std::string>();
    v.version = j.at("version").get<int>();
    v.name = j.at("name").get<std::string>();
    v.files = j.at("files").get<std::vector<DeliverableFile>>();
    v.summary = j.at("summary").get<std::string>();
}

} // namespace tessary
