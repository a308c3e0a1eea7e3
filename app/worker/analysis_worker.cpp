#include "app/worker/analysis_worker.hpp"

#include <exception>
#include <optional>

#include "analysis/analyze_plan_set.hpp"
#include "app/worker/message_channel.hpp"
#include "app/worker/worker_messages.hpp"
#include "common/failure_message.hpp"
#include "common/file_bytes.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/discrepancies.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "pdf/document.hpp"
#include "result/index_page_count.hpp"
#include "site/model/site_model_json.hpp"
#include "site/model/site_step.hpp"

namespace tessary {

namespace {

std::string dump(const Json& message) {
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The site model, or null: reading the drawings never fails the run.
Json siteOf(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
            const Analysis& analysis, const ProgressCallback& send) {
    try {
        auto document = pdf::Document::open(bytes);
        std::optional<SiteModel> site = buildSite(*document, analysis.pages, analysis.result, send);
        return site ? Json(*site) : Json();
    } catch (const std::exception&) {
        return Json();
    }
}

std::optional<WorkerRequest> awaitRequest(MessageReader& input) {
    while (std::optional<std::string> line = input.readLine()) {
        Json message = Json::parse(*line, nullptr, false);
        if (message.is_discarded()) continue;
        if (auto request = requestFromMessage(message)) return request;
    }
    return std::nullopt;
}

void analyzeAndAnswer(const WorkerRequest& request, MessageWriter& output) {
    const ProgressCallback send = [&](const ProgressRecord& r) {
        output.writeLine(dump(progressMessage(r)));
    };
    send(openingProgress(request.fileName, request.size));
    const auto bytes = readFileBytes(request.path);
    PlanSetInfo info;
    info.name = request.name;
    info.fileName = request.fileName;
    info.bytes = static_cast<std::int64_t>(bytes->size());
    Analysis analysis = analyzePlanSet(bytes, info, send);

    Json site = siteOf(bytes, analysis, send);

    const BrandAssets& assets = loadBrandAssets();
    send(overlayProgress());
    const std::vector<unsigned char> overlay =
        writeOverlayPdf(*bytes, analysis.result, assets,
                        [&](int page, int pages) { send(overlaySheetProgress(page, pages)); });
    const std::string report = writeDiscrepancies(analysis.result);

    output.writeLine(dump(doneMessage(analysis.result, report, std::move(site),
                                      indexPageCount(analysis.result), overlay.size())));
    output.writeFrame(overlay.data(), overlay.size());
}

} // namespace

int runAnalysisWorker(int input, int output) {
    MessageReader requests(input);
    MessageWriter answers(output);
    const std::optional<WorkerRequest> request = awaitRequest(requests);
    if (!request) return 0;
    try {
        try {
            analyzeAndAnswer(*request, answers);
        } catch (...) {
            answers.writeLine(dump(errorMessage(failureMessage(std::current_exception()))));
        }
    } catch (const std::exception&) {
        // The pipeline has gone; there is no one left to answer.
        return 1;
    }
    return 0;
}

} // namespace tessary
