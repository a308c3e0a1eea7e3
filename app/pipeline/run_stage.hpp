// Progress of a run as the person who started it sees it: one step of five and a message.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "result/takeoff_json.hpp"

namespace tessary {

struct RunStage {
    std::string step; // "read", "markup", "video", "deliver" or "done"
    std::string message;
    std::optional<int> page;
    std::optional<int> pages;
    std::optional<double> fraction; // 0..1; absent means no progress bar
};

using StageCallback = std::function<void(const RunStage&)>;

// The stage a worker's progress message reports: the overlay and schedule phases are the
// mark-up step, every other phase is reading; the fraction is page ÷ pages when both are
// present and non-zero.
RunStage stageFromWorkerProgress(const Json& message);

void to_json(Json& j, const RunStage& v);

} // namespace tessary
