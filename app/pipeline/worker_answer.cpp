#include "app/pipeline/worker_answer.hpp"

#include <stdexcept>

namespace tessary {

namespace {

constexpr const char* kUnreadable = "The plan set could not be read.";

WorkerAnswer decodeDone(const Json& message, const OverlayFile& overlayFile) {
    WorkerAnswer answer;
    const Json& overlay = message.at("overlay");
    const auto overlayBytes = overlay.at("bytes").get<std::uint64_t>();
    answer.result = message.at("result").get<TakeoffResult>();
    answer.discrepancies = message.at("discrepancies").get<std::string>();
    answer.site = message.value("site", Json());
    answer.indexCount = message.at("indexCount").get<int>();
    answer.overlay = Deliverable::file(overlayFile.path, overlayFile.keep);
    if (answer.overlay.size() != overlayBytes) throw std::runtime_error(kUnreadable);
    return answer;
}

} // namespace

WorkerAnswer receiveWorkerAnswer(MessageReader& messages, const StageCallback& stage,
                                 const OverlayFile& overlay) {
    for (;;) {
        std::optional<std::string> line = messages.readLine();
        if (!line) throw std::runtime_error(kUnreadable);
        Json message = Json::parse(*line, nullptr, false);
        if (message.is_discarded()) throw std::runtime_error(kUnreadable);
        if (!message.is_object()) continue;
        const Json type = message.value("type", Json());
        if (type == "progress") {
            if (stage) stage(stageFromWorkerProgress(message));
        } else if (type == "error") {
            const Json text = message.value("message", Json());
            throw std::runtime_error(text.is_string() && !text.get<std::string>().empty()
                                         ? text.get<std::string>()
                                         : std::string(kUnreadable));
        } else if (type == "done") {
            try {
                return decodeDone(message, overlay);
            } catch (const std::exception&) {
                // A malformed record, or an overlay file that is not as announced.
                throw std::runtime_error(kUnreadable);
            }
        }
    }
}

} // namespace tessary
