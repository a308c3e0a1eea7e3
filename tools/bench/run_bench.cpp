// `tessary run` of the example against the sum of its stages measured alone (the process
// boundary and the orchestration should cost little) and against the length of the
// walkthrough it films; on the dense set, the peak memory of the run's two processes and each
// stage's share of the run. Usage: bench-run TESSARY EXAMPLE.pdf DENSE.pdf
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "analysis/analyze_plan_set.hpp"
#include "app/pipeline/produce_deliverables.hpp"
#include "common/file_bytes.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/discrepancies.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "measure.hpp"
#include "pdf/document.hpp"
#include "result/index_page_count.hpp"
#include "site/model/site_step.hpp"
#include "site/walkthrough/render_sheet_walkthrough.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

// Fills in just the file's name and byte count; the other fields of the info keep their defaults.
Analysis analyzed(const Bytes& bytes, const std::string& fileName) {
    PlanSetInfo info;
    info.fileName = fileName;
    info.bytes = static_cast<std::int64_t>(bytes->size());
    return analyzePlanSet(bytes, info);
}

// Collects what the command writes to standard output. The exit status is dropped, so a caller
// sees a command that could not start or failed as empty or short output.
std::string shell(const std::string& cmd) {
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return output;
    char buffer[4096];
    // A count of 0 means end of output or a read error and ends the loop; appending by count copes
    // with a last piece shorter than the buffer.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, p))
        output.append(buffer, n);
    pclose(p);
    return output;
}

// Every stage of a run, each alone in its own child process, untimed set-up excluded.
std::vector<std::pair<std::string, bench::Measurement>> stagesAlone(const Bytes& bytes,
                                                                    const std::string& fileName) {
    // Filled by the set-up callbacks inside each child. A child's writes do not reach this
    // process, so every stage that needs an analysis has to name a set-up that makes it afresh.
    std::optional<Analysis> analysis;
    std::shared_ptr<const std::vector<unsigned char>> overlay;
    auto withAnalysis = [&] { analysis = analyzed(bytes, fileName); };
    // The analysis has to come first, since the overlay is drawn from its result.
    auto withOverlay = [&] {
        withAnalysis();
        overlay = std::make_shared<const std::vector<unsigned char>>(
            writeOverlayPdf(*bytes, analysis->result, loadBrandAssets()));
    };
    std::vector<std::pair<std::string, bench::Measurement>> stages;
    // No set-up here: the analysis is itself the work being timed.
    stages.emplace_back("analysis", bench::measureInChild([&] { withAnalysis(); }));
    stages.emplace_back("site model", bench::measureInChild(
                                          [&] {
                                              // Opened inside the timed part, so the cost of
                                              // opening the document counts towards this stage.
                                              auto document = pdf::Document::open(bytes);
                                              buildSite(*document, analysis->pages,
                                                        analysis->result);
                                          },
                                          withAnalysis));
    stages.emplace_back("overlay and report", bench::measureInChild(
                                                  [&] {
                                                      writeOverlayPdf(*bytes, analysis->result,
                                                                      loadBrandAssets());
                                                      writeDiscrepancies(analysis->result);
                                                  },
                                                  withAnalysis));
    stages.emplace_back(
        "schedule workbook",
        bench::measureInChild([&] { writeScheduleWorkbook(analysis->result); }, withAnalysis));
    // Needs the finished overlay as well as the result, hence the longer set-up; drawing the
    // overlay is already timed in its own stage.
    stages.emplace_back("walkthrough",
                        bench::measureInChild(
                            [&] {
                                site::renderSheetWalkthrough(overlay, analysis->result,
                                                             indexPageCount(analysis->result), {});
                            },
                            withOverlay));
    stages.emplace_back(
        "summary",
        bench::measureInChild([&] { writeSummaryPdf(analysis->result, loadBrandAssets(), 1000); },
                              [&] {
                                  // The brand assets are loaded once here and the result
                                  // discarded, so any cost peculiar to a first load stays out of
                                  // the timing.
                                  withAnalysis();
                                  loadBrandAssets();
                              }));
    return stages;
}

// The moments a run's stages begin, in seconds from its start, and the peaks of its processes.
struct RunTimeline {
    // Zero means "not reached yet", which the marking in timedRun relies on. The struct crosses a
    // pipe as raw bytes, so it must stay free of strings, pointers and other owning members.
    double site = 0, overlay = 0, schedule = 0, video = 0, end = 0;
    double parentPeakMiB = 0, workerPeakMiB = 0;
};

// Runs the pipeline in a forked child and gets the timeline back through a pipe. The fork matters
// for memory: in this process RUSAGE_CHILDREN would also cover the stage children waited for
// earlier, whereas the new child starts with none.
RunTimeline timedRun(const std::string& tessary, const std::string& plan) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        RunTimeline t;
        int code = 0;
        try {
            const auto start = std::chrono::steady_clock::now();
            auto at = [&] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            // Keeps the first moment when a stage reports progress several times.
            auto mark = [&](double& slot) {
                if (slot == 0) slot = at();
            };
            const PlanSetFile file{plan, fs::path(plan).filename().string(),
                                   static_cast<std::int64_t>(fs::file_size(plan))};
            produceDeliverables(
                file, "",
                [&](const RunStage& s) {
                    // Stages are recognised by the exact wording of the pipeline's messages. If a
                    // wording changes, its slot stays 0 and the shares on both sides of it come
                    // out wrong.
                    if (s.message == "Building the site from the grading contours") mark(t.site);
                    if (s.message == "Marking up your sheets") mark(t.overlay);
                    if (s.message == "Writing the schedule") mark(t.schedule);
                    if (s.step == "video") mark(t.video);
                },
                {tessary, "worker"});
            t.end = at();
            rusage self{}, children{};
            getrusage(RUSAGE_SELF, &self);
            // For children, ru_maxrss is the largest single process waited for, not a sum over
            // them.
            getrusage(RUSAGE_CHILDREN, &children);
            // Linux gives ru_maxrss in KiB, so 1,572,864 becomes 1536 MiB.
            t.parentPeakMiB = static_cast<double>(self.ru_maxrss) / 1024.0;
            t.workerPeakMiB = static_cast<double>(children.ru_maxrss) / 1024.0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        // Sent after a failure too; the exit code tells the parent whether to believe it. The few
        // doubles fit in the pipe's buffer, so one write suffices and does not wait for the
        // reader.
        if (write(fds[1], &t, sizeof t) != sizeof t) code = 1;
        // Skips the exit handlers and the flush of stdio, so text the parent had buffered before
        // the fork is not printed a second time.
        _exit(code);
    }
    // With this copy of the write end left open, the read below would never see end of file if the
    // child died before writing.
    close(fds[1]);
    RunTimeline t;
    const ssize_t got = read(fds[0], &t, sizeof t);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked after the child has been waited for, so a failed run leaves no zombie behind.
    if (got != sizeof t || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the run failed");
    return t;
}

// Each stage lasts until the next begins, so the shares add up to the whole run. With starts at
// 10, 14, 20 and 21 s and the end at 40 s, they are 10, 4, 6, 1 and 19 s, or 25, 10, 15, 2.5 and
// 47.5 %.
void printShares(const RunTimeline& t) {
    const std::array<std::pair<const char*, double>, 5> shares = {{
        {"analysis (worker)", t.site},
        {"site model (worker)", t.overlay - t.site},
        {"overlay, report and hand-over (worker)", t.schedule - t.overlay},
        {"schedule workbook", t.video - t.schedule},
        {"walkthrough, summary and fingerprints", t.end - t.video},
    }};
    for (const auto& [name, seconds] : shares)
        fmt::print("  {:<40} {:>8.2f} s  {:>5.1f} %\n", name, seconds, 100 * seconds / t.end);
}

} // namespace

// Returns 2 for wrong usage and 1 for a failure. A missed goal does not change the exit code;
// goals are just printed beside the figures.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TESSARY EXAMPLE.pdf DENSE.pdf\n", argv[0]);
        return 2;
    }
    try {
        const std::string tessary = argv[1], example = argv[2], dense = argv[3];
        // The process id keeps benches running at the same time out of each other's folder.
        const fs::path out =
            fs::temp_directory_path() / ("tessary-bench-run-" + std::to_string(getpid()));

        const auto stages =
            stagesAlone(readFileBytes(example), fs::path(example).filename().string());
        const bench::Measurement whole =
            bench::measureCommand({tessary, "run", example, "--out", out.string(), "--json"});
        // The leading "0" leaves a number unchanged ("012.5" reads as 12.5) and turns empty output
        // into 0 instead of an exception from stod.
        const double filmed =
            std::stod("0" + shell("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                  (out / "Walkthrough.mp4").string() + "'"));
        // Has to wait until ffprobe has read the film.
        fs::remove_all(out);

        double sum = 0;
        for (const auto& [name, m] : stages) {
            fmt::print("{}\n", bench::describe("alone: " + name, m));
            sum += m.seconds;
        }
        fmt::print("{}\n", bench::describe("tessary run of the example", whole));
        // With stages adding up to 50 s and a run of 55 s this prints 1.10, within the goal.
        fmt::print("run / sum of its stages alone:      {:.2f} (goal <= 1.2)\n",
                   whole.seconds / sum);
        fmt::print("run / length of its walkthrough:    {:.2f} ({:.1f} s filmed; goal <= 0.5)\n",
                   whole.seconds / filmed, filmed);

        const RunTimeline t = timedRun(tessary, dense);
        fmt::print("\nrun of {} in {:.1f} s; each stage's share:\n",
                   fs::path(dense).filename().string(), t.end);
        printShares(t);
        fmt::print("peak memory: pipeline {:.0f} MiB, worker {:.0f} MiB (goal < 1536 each)\n",
                   t.parentPeakMiB, t.workerPeakMiB);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
