#include "app/worker/analysis_worker.hpp"

#include <exception>
#include <filesystem>
#include <optional>

#include "analysis/analyze_plan_set.hpp"
#include "app/worker/message_channel.hpp"
#include "app/worker/worker_messages.hpp"
#include "common/failure_message.hpp"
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
Json siteOf(const pdf::PdfSource& planSet, const Analysis& analysis,
            const ProgressCallback& send) {
    try {
        auto document = pdf::Document::open(planSet);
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
    // The plan set is read from its file where each step needs it, never held whole.
    const pdf::PdfSource planSet = pdf::PdfSource::openFile(request.path);
    PlanSetInfo info;
    info.name = request.name;
    info.fileName = request.fileName;
    info.bytes = static_cast<std::int64_t>(planSet.size());
    Analysis analysis = analyzePlanSet(planSet, info, send);

    Json site = siteOf(planSet, analysis, send);
    // The page models' lines and blocks are needed no further: their memory goes to the overlay.
    std::vector<PageModel>().swap(analysis.pages);

    const BrandAssets& assets = loadBrandAssets();
    send(overlayProgress());
    writeOverlayPdfFile(planSet, analysis.result, assets, request.overlayPath,
                        [&](int page, int pages) { send(overlaySheetProgress(page, pages)); });
    const std::string report = writeDiscrepancies(analysis.result);

    output.writeLine(dump(doneMessage(analysis.result, report, std::move(site),
                                      indexPageCount(analysis.result),
                                      std::filesystem::file_size(request.overlayPath))));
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
