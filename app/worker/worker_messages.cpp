/*
 * Builds the JSON records the pipeline and the analysis worker exchange, and reads the request
 * back. requestMessage and requestFromMessage are two ends of one format, so a key changed in one
 * must change in the other. The worker's records are told apart by their "type" field; a request
 * has none.
 */
#include "app/worker/worker_messages.hpp"

namespace tessary {

Json requestMessage(const WorkerRequest& request) {
    Json file = Json::object();
    file["path"] = request.path;
    file["name"] = request.fileName;
    file["size"] = request.size;
    Json message = Json::object();
    message["file"] = std::move(file);
    message["name"] = request.name;
    message["overlay"] = request.overlayPath;
    return message;
}

// Every type is checked before get, so a malformed path, plan set name or overlay gives nothing or
// a default instead of an exception.
std::optional<WorkerRequest> requestFromMessage(const Json& message) {
    if (!message.is_object()) return std::nullopt;
    auto file = message.find("file");
    if (file == message.end() || !file->is_object()) return std::nullopt;
    auto path = file->find("path");
    if (path == file->end() || !path->is_string()) return std::nullopt;
    WorkerRequest request;
    request.path = path->get<std::string>();
    request.fileName = file->value("name", std::string());
    auto size = file->find("size");
    // Any other size keeps the default 0: 12 is taken, while 12.0 parses as a float and is
    // ignored.
    if (size != file->end() && size->is_number_integer()) request.size = size->get<std::int64_t>();
    auto name = message.find("name");
    if (name != message.end() && name->is_string()) request.name = name->get<std::string>();
    auto overlay = message.find("overlay");
    // An empty overlay path is refused like a missing one, since the worker would have nowhere to
    // write.
    if (overlay == message.end() || !overlay->is_string() || overlay->get<std::string>().empty())
        return std::nullopt;
    request.overlayPath = overlay->get<std::string>();
    return request;
}

Json progressMessage(const ProgressRecord& record) {
    Json message = Json::object();
    message["type"] = "progress";
    message["phase"] = record.phase;
    message["message"] = record.message;
    // Unknown page numbers are left out of the record, not sent as null.
    if (record.page) message["page"] = *record.page;
    if (record.pages) message["pages"] = *record.pages;
    return message;
}

Json errorMessage(const std::string& text) {
    Json message = Json::object();
    message["type"] = "error";
    message["message"] = text;
    return message;
}

Json doneMessage(const TakeoffResult& result, const std::string& discrepancies, Json site,
                 int indexCount, std::size_t overlayBytes) {
    Json message = Json::object();
    message["type"] = "done";
    message["result"] = result;
    message["discrepancies"] = discrepancies;
    message["site"] = std::move(site);
    message["indexCount"] = indexCount;
    message["overlay"] = Json{{"bytes", overlayBytes}};
    return message;
}

} // namespace tessary
