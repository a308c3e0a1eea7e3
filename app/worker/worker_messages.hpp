// The records the run pipeline and the analysis worker exchange, as JSON lines.
//
//   pipeline → worker: {"file": {"path", "name", "size"}, "name", "overlay": path}
//   worker → pipeline: {"type": "progress", "phase", "message", "page"?, "pages"?}
//                      {"type": "error", "message"}
//                      {"type": "done", "result", "discrepancies", "site", "indexCount",
//                       "overlay": {"bytes": N}} once the overlay's N bytes are in its file
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/progress.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

struct WorkerRequest {
    std::string path;     // where the worker reads the plan set
    std::string fileName; // the name the person dropped
    std::int64_t size = 0;
    std::string name; // the plan set's name, or empty to let the engine name it
    std::string overlayPath; // where the worker writes Overlay.pdf (the pipeline's own folder)
};

Json requestMessage(const WorkerRequest& request);
// The request a message carries; nothing when it has no usable `file` or `overlay`.
std::optional<WorkerRequest> requestFromMessage(const Json& message);

Json progressMessage(const ProgressRecord& record);
Json errorMessage(const std::string& text);
// The "done" record, sent once the overlay's `overlayBytes` bytes are written.
Json doneMessage(const TakeoffResult& result, const std::string& discrepancies, Json site,
                 int indexCount, std::size_t overlayBytes);

} // namespace tessary
