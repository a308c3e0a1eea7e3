// How a whole `tessary run` grows with the plan set: each set given is run as the command runs
// it (a worker started from TESSARY, the five files written into a scratch folder), alone in
// its own child process, and its wall time, CPU time and the peak memory of the pipeline and of
// the worker are printed apart. Then the growth from 300 sheets to 3,000 and a scanned set's
// peak against its file size, each beside its goal.
// Usage: bench-scale TESSARY --dense300 A.pdf [--dense1000 B.pdf] [--dense3000 C.pdf]
//                    [--scanned D.pdf]
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "allocator_tuning.hpp"
#include "app/folders/deliverables_folder.hpp"
#include "app/pipeline/produce_deliverables.hpp"
#include "deliverables/summary/summary_texts.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

struct RunFigures {
    int sheets = 0;
    double megabytes = 0; // of the plan set, MiB
    double seconds = 0;
    double pipelineCpu = 0, workerCpu = 0;
    double pipelinePeakMiB = 0, workerPeakMiB = 0;

    double peakMiB() const { return std::max(pipelinePeakMiB, workerPeakMiB); }
};

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The body of `tessary run PLAN --out FOLDER` in this process, the worker started from
// `tessary`; its figures taken when the files are written. The worker is started before the
// pipeline has read anything, so its peak (which starts from the pipeline's at the moment it is
// started) is its own.
RunFigures runLikeTheCommand(const std::string& tessary, const std::string& plan,
                             const fs::path& folder) {
    cli::tuneAllocator();
    const auto start = std::chrono::steady_clock::now();
    const PlanSetFile file{plan, fs::path(plan).filename().string(),
                           static_cast<std::int64_t>(fs::file_size(plan))};
    const FinishedRun run = produceDeliverables(file, "", {}, {tessary, "worker"});
    writeFolder(folder, run.files);
    const std::string summary =
        formatDeliverySummary(run.result.planSet.name, run.result, run.elapsedMs);
    RunFigures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.sheets = static_cast<int>(run.result.sheets.size());
    f.megabytes = static_cast<double>(file.size) / (1024.0 * 1024.0);
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    f.pipelineCpu = cpuSeconds(self);
    f.workerCpu = cpuSeconds(children);
    f.pipelinePeakMiB = static_cast<double>(self.ru_maxrss) / 1024.0;
    f.workerPeakMiB = static_cast<double>(children.ru_maxrss) / 1024.0;
    if (summary.empty()) throw std::runtime_error("the run has no summary");
    return f;
}

// One run in a fresh child process, so that its peaks are its own; the scratch folder is
// removed afterwards whether the run worked or not.
RunFigures measuredRun(const std::string& tessary, const std::string& plan) {
    static int runs = 0;
    const fs::path folder =
        fs::temp_directory_path() / fmt::format("tessary-bench-scale-{}-{}", getpid(), ++runs);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stdout); // else the child would print what the parent has buffered a second time
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        RunFigures f;
        int code = 0;
        try {
            f = runLikeTheCommand(tessary, plan, folder);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        if (write(fds[1], &f, sizeof f) != sizeof f) code = 1;
        _exit(code);
    }
    close(fds[1]);
    RunFigures f;
    const ssize_t got = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (got != sizeof f || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the run of " + plan + " failed");
    return f;
}

void printRun(const std::string& plan, const RunFigures& f) {
    fmt::print("{:<22} {:>6} {:>9.1f} {:>9.1f} {:>9.1f} {:>9.1f} {:>10.0f} {:>10.0f}\n",
               fs::path(plan).filename().string(), f.sheets, f.megabytes, f.seconds, f.pipelineCpu,
               f.workerCpu, f.pipelinePeakMiB, f.workerPeakMiB);
}

void printGrowth(const std::string& what, const RunFigures& small, const RunFigures& large,
                 bool withGoals) {
    fmt::print("peak {}: {:.2f} (pipeline {:.2f}, worker {:.2f}){}\n", what,
               large.peakMiB() / small.peakMiB(), large.pipelinePeakMiB / small.pipelinePeakMiB,
               large.workerPeakMiB / small.workerPeakMiB, withGoals ? "; goal <= 1.5" : "");
    fmt::print("wall {}: {:.2f} (CPU {:.2f}){}\n", what, large.seconds / small.seconds,
               (large.pipelineCpu + large.workerCpu) / (small.pipelineCpu + small.workerCpu),
               withGoals ? "; goal <= 10" : "");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Time and peak memory of whole runs as the plan set grows."};
    std::string tessary, dense300, dense1000, dense3000, scanned;
    app.add_option("tessary", tessary, "the tessary program (its worker is started from it)")
        ->required();
    app.add_option("--dense300", dense300, "the 300-sheet dense set")->required();
    app.add_option("--dense1000", dense1000, "the 1,000-sheet dense set");
    app.add_option("--dense3000", dense3000, "the 3,000-sheet dense set");
    app.add_option("--scanned", scanned, "a set of scanned sheets");
    CLI11_PARSE(app, argc, argv);

    try {
        fmt::print("{:<22} {:>6} {:>9} {:>9} {:>9} {:>9} {:>10} {:>10}\n", "plan set", "sheets",
                   "MiB", "wall s", "CPU pipe", "CPU work", "peak pipe", "peak work");
        auto run = [&](const std::string& plan) -> std::optional<RunFigures> {
            if (plan.empty()) return std::nullopt;
            const RunFigures f = measuredRun(tessary, plan);
            printRun(plan, f);
            return f;
        };
        const auto at300 = run(dense300);
        const auto at1000 = run(dense1000);
        const auto at3000 = run(dense3000);
        const auto scan = run(scanned);
        fmt::print("(CPU: user + system seconds; peak: largest resident set, MiB)\n");

        if (at1000) printGrowth("1000 / 300", *at300, *at1000, false);
        if (at3000) printGrowth("3000 / 300", *at300, *at3000, true);
        if (scan) {
            const double allowance = 0.5 * scan->megabytes + 300;
            fmt::print("scanned peak / (0.5 x file size + 300 MiB): {:.0f} / {:.0f} = {:.2f} "
                       "(pipeline {:.2f}, worker {:.2f}); goal <= 1\n",
                       scan->peakMiB(), allowance, scan->peakMiB() / allowance,
                       scan->pipelinePeakMiB / allowance, scan->workerPeakMiB / allowance);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
