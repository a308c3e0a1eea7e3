#include "app/pipeline/produce_deliverables.hpp"

#include <chrono>
#include <cmath>

#include "app/pipeline/run_scratch.hpp"
#include "app/pipeline/worker_process.hpp"
#include "app/worker/worker_messages.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "site/walkthrough/render_sheet_walkthrough.hpp"

namespace tessary {

namespace {

void report(const StageCallback& stage, RunStage s) {
    if (stage) stage(s);
}

// A fresh worker for this run alone, ended as soon as it has answered.
WorkerAnswer analyzeInWorker(const PlanSetFile& file, const std::string& name,
                             const StageCallback& stage,
                             const std::vector<std::string>& workerCommand) {
    const std::shared_ptr<const RunScratch> scratch = RunScratch::make();
    const OverlayFile overlay{scratch->folder() / "Overlay.pdf", scratch};
    WorkerProcess worker(workerCommand);
    worker.sendRequest(
        requestMessage({file.path, file.name, file.size, name, overlay.path.string()}).dump());
    WorkerAnswer answer = receiveWorkerAnswer(worker.messages(), stage, overlay);
    worker.end();
    return answer;
}

std::vector<std::uint8_t> recordWalkthrough(const WorkerAnswer& answer,
                                            const StageCallback& stage) {
    report(stage, {"video", "Framing the walkthrough", std::nullopt, std::nullopt, 0.0});
    return site::renderSheetWalkthrough(
        answer.overlay.pdf(), answer.result, answer.indexCount,
        [&](int done, int total, const std::string& message) {
            report(stage, {"video", message, std::nullopt, std::nullopt,
                           total == 0 ? 0.0 : static_cast<double>(done) / total});
        });
}

FileBytes shared(std::vector<unsigned char> bytes) {
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

std::int64_t elapsedSince(std::chrono::steady_clock::time_point started) {
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - started;
    return static_cast<std::int64_t>(std::floor(elapsed.count() + 0.5));
}

} // namespace

FinishedRun produceDeliverables(const PlanSetFile& file, const std::string& name,
                                const StageCallback& stage,
                                const std::vector<std::string>& workerCommand) {
    const auto started = std::chrono::steady_clock::now();
    return finishDeliverables(analyzeInWorker(file, name, stage, workerCommand), stage, started);
}

FinishedRun finishDeliverables(WorkerAnswer answer, const StageCallback& stage,
                               std::chrono::steady_clock::time_point started) {
    report(stage, {"markup", "Writing the schedule", std::nullopt, std::nullopt, std::nullopt});
    FileBytes workbook = shared(writeScheduleWorkbook(answer.result));
    FileBytes walkthrough = shared(recordWalkthrough(answer, stage));
    const std::int64_t elapsedMs = elapsedSince(started);
    FileBytes summary = shared(writeSummaryPdf(answer.result, loadBrandAssets(), elapsedMs));

    FinishedRun run;
    run.files["Overlay.pdf"] = std::move(answer.overlay);
    run.files["Schedule.xlsx"] = std::move(workbook);
    run.files["Discrepancies.md"] = shared(
        std::vector<unsigned char>(answer.discrepancies.begin(), answer.discrepancies.end()));
    run.files["Summary.pdf"] = std::move(summary);
    run.files["Walkthrough.mp4"] = std::move(walkthrough);
    checkDeliverables(run.files);
    run.manifest = buildManifest(run.files);
    run.result = std::move(answer.result);
    run.site = std::move(answer.site);
    run.indexCount = answer.indexCount;
    run.elapsedMs = elapsedMs;
    return run;
}

} // namespace tessary
