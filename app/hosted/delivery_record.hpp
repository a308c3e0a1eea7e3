// The record of one delivery that the web API keeps, and its answer.
#pragma once

#include <string>
#include <vector>

#include "app/pipeline/deliverables.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

struct DeliveryRecord {
    std::string planSetId;
    int version = 1;
    std::string name;
    std::vector<DeliverableFile> files;  // the manifest, in deliverables order
    std::string summary;                 // the one-line delivery summary
};

// The web API's JSON answer with `status`, the HTTP status, added; `status` 0 and `reason`
// "offline" when the web API could not be reached.
struct DeliveryAnswer {
    Json fields = Json::object();

    // True only when the answer's `ok` is exactly true.
    bool delivered() const;
    int status() const;
};

DeliveryAnswer offlineAnswer();
// The answer from an HTTP status and a body; a body that is not a JSON object counts as empty.
DeliveryAnswer answerFrom(int status, const std::string& body);

// The payload as the web API reads it: plan_set_id, version, name, files, summary.
void to_json(Json& j, const DeliveryRecord& v);
void from_json(const Json& j, DeliveryRecord& v);

// Sends delivery records; never throws: an unreachable web API comes back as an answer.
class DeliveryClient {
public:
    virtual ~DeliveryClient() = default;
    virtual DeliveryAnswer sendDeliveryRecord(const DeliveryRecord& record) = 0;
};

} // namespace tessary
