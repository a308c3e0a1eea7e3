// Reading an analysis worker's messages until it answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/pipeline/run_stage.hpp"
#include "app/worker/message_channel.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

// What a worker's "done" message carries.
struct WorkerAnswer {
    TakeoffResult result;
    std::shared_ptr<const std::vector<unsigned char>> overlay; // the bytes of Overlay.pdf
    std::string discrepancies;
    Json site; // the site model, or null
    int indexCount = 0;
};

// Reports every progress message as a stage and returns the "done" answer. Messages that are
// not objects or whose type is not progress, done or error are ignored. Throws
// std::runtime_error with the worker's own message on "error", and with "The plan set could
// not be read." when a message cannot be decoded or the worker ends without answering.
WorkerAnswer receiveWorkerAnswer(MessageReader& messages, const StageCallback& stage);

} // namespace tessary
