/*
 * Runs the whole job from the command line: it checks the input and the output folder, has
 * produceDeliverables do the work with a worker process, then writes the files and reports. The
 * files stay in memory in the FinishedRun until the run has succeeded, so a failed run writes no
 * deliverables. The JSON and the plain report are made from the same run, folder and summary.
 */
#include "run_command.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/folders/deliverables_folder.hpp"
#include "app/folders/folder_name.hpp"
#include "app/pipeline/produce_deliverables.hpp"
#include "common/numbers.hpp"
#include "deliverables/summary/summary_texts.hpp"
#include "output_folder.hpp"
#include "run_progress.hpp"

namespace tessary::cli {

namespace fs = std::filesystem;

namespace {

// Only looks at the file, without opening it: a missing path or a folder is refused before any
// work starts, and the size comes from the same stat call.
PlanSetFile planSetFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("Could not read " + path + ": " + std::strerror(errno) + ".");
    if (S_ISDIR(st.st_mode))
        throw std::runtime_error("Could not read " + path + ": it is a folder, not a file.");
    return {path, fs::path(path).filename().string(), static_cast<std::int64_t>(st.st_size)};
}

// The worker is this same executable started with the "worker" argument. /proc/self/exe gives its
// real path even when it was started through PATH or a relative name.
std::vector<std::string> workerCommand() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("The analysis could not be started.");
    return {self.string(), "worker"};
}

Json outcomeJson(const FinishedRun& run, const fs::path& folder, const std::string& summary) {
    Json out = Json::object();
    out["ok"] = true;
    out["name"] = run.result.planSet.name;
    out["folder"] = folder.string();
    out["elapsedMs"] = run.elapsedMs;
    out["files"] = run.manifest;
    out["summary"] = summary;
    return out;
}

void printOutcome(const FinishedRun& run, const fs::path& folder, const std::string& summary) {
    std::cout << "Wrote " << run.result.planSet.name << " to " << folder.string() << "\n";
    // The name is padded to 17 columns and the size right-aligned in 15, so the rows line up; the
    // longest name, Discrepancies.md, has 16 characters.
    for (const DeliverableFile& f : run.manifest)
        std::cout << fmt::format("  {:<17} {:>15} bytes  sha256 {}\n", f.name,
                                 formatGrouped(static_cast<double>(f.bytes), 0), f.sha256);
    std::cout << summary << "\n";
}

} // namespace

CLI::App* addRunCommand(CLI::App& app, RunOptions& options) {
    CLI::App* cmd = app.add_subcommand(
        "run", "Turn a plan set into its five deliverables (overlay, schedule, report, summary, "
               "walkthrough)");
    cmd->add_option("file", options.file, "The plan set (PDF)")->required();
    cmd->add_option("--name", options.name, "Name of the plan set (default: from its sheets)");
    cmd->add_option(
        "--out", options.outDir,
        "Write the deliverables into this folder (default: Documents/Tessary/{name}/v{n})");
    cmd->add_flag("--json", options.json, "Print the manifest and the outcome as JSON");
    return cmd;
}

int runRun(const RunOptions& options) {
    const PlanSetFile file = planSetFile(options.file);
    // Checked before the run so that a folder that cannot be written does not cost a whole
    // analysis.
    if (!options.outDir.empty()) checkOutputFolder(options.outDir);

    RunProgress progress;
    FinishedRun run = produceDeliverables(
        file, options.name, [&](const RunStage& s) { progress.show(s); }, workerCommand());
    // Clears the progress line before the outcome is printed on the same terminal.
    progress.finish();

    // Without --out the files go into a new version folder under the plan set's name, known only
    // now because it may come from the sheets. With --out the comma operator writes first, then
    // yields the path.
    const fs::path folder =
        options.outDir.empty()
            ? writeNextVersionFolder(deliverablesRoot() / folderNameFor(run.result.planSet.name),
                                     run.files)
            : (writeFolder(options.outDir, run.files), fs::path(options.outDir));
    const std::string summary =
        formatDeliverySummary(run.result.planSet.name, run.result, run.elapsedMs);
    // The folder path may hold bytes that are not UTF-8, on which dump throws by default; replace
    // puts U+FFFD there.
    if (options.json)
        std::cout
            << outcomeJson(run, folder, summary).dump(2, ' ', false, Json::error_handler_t::replace)
            << "\n";
    else
        printOutcome(run, folder, summary);
    return 0;
}

} // namespace tessary::cli
