// Reading an analysis worker's messages until it answers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pipeline/deliverable.hpp"
#include "app/pipeline/run_stage.hpp"
#include "app/worker/message_channel.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

// What a worker's "done" message carries.
struct WorkerAnswer {
    TakeoffResult result;
    Deliverable overlay; // Overlay.pdf, the file the worker wrote
    std::string discrepancies;
    Json site; // the site model, or null
    int indexCount = 0;
};

// Where the worker writes the overlay, and what keeps that file until it is delivered.
struct OverlayFile {
    std::filesystem::path path;
    std::shared_ptr<const void> keep;
};

// Reports every progress message as a stage and returns the "done" answer with `overlay` as its
// overlay. Messages that are not objects or whose type is not progress, done or error are
// ignored. Throws std::runtime_error with the worker's own message on "error", and with "The
// plan set could not be read." when a message cannot be decoded, the worker ends without
// answering or the overlay's file is not the size the answer gives.
WorkerAnswer receiveWorkerAnswer(MessageReader& messages, const StageCallback& stage,
                                 const OverlayFile& overlay);

} // namespace tessary
