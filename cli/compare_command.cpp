/*
 * Compares two plan sets by analysing each in full and then comparing the two results. runCompare
 * checks the output folder, reads both files, analyses older then newer with one shared progress
 * line, and prints the comparison as Markdown or JSON. With an output folder given, the same
 * comparison is also written as two files, built in memory first and handed over in one call.
 */
#include "compare_command.hpp"

#include <filesystem>
#include <iostream>
#include <memory>

#include "analysis/analyze_plan_set.hpp"
#include "app/folders/deliverables_folder.hpp"
#include "common/file_bytes.hpp"
#include "common/text.hpp"
#include "compare/comparison_json.hpp"
#include "deliverables/changes/changes_markdown.hpp"
#include "deliverables/changes/changes_workbook.hpp"
#include "output_folder.hpp"
#include "progress_line.hpp"

namespace tessary::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkdownName = "Changes.md";
constexpr std::string_view kWorkbookName = "Changes.xlsx";

// A plan set read whole before any analysis starts, so a missing second file is refused at once.
struct PlanSetBytes {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    std::string fileName;
};

PlanSetBytes readPlanSet(const std::string& path) {
    return {readFileBytes(path), validUtf8(fs::path(path).filename().string())};
}

// The plan set analysed as `tessary analyze` does, its progress shown under its file name.
TakeoffResult analyse(PlanSetBytes planSet, int threads, ProgressLine& progress) {
    // info.name stays empty, so the plan set is named from its sheets. The size is read before the
    // bytes are moved away below, because the pointer is null afterwards.
    PlanSetInfo info;
    info.fileName = planSet.fileName;
    info.bytes = static_cast<std::int64_t>(planSet.bytes->size());
    progress.show(openingProgress(info.fileName, info.bytes).message);
    // Moving the pointer gives up this side's hold on the file, so the older set's bytes need not
    // stay in memory while the newer one is analysed.
    return analyzePlanSet(
               std::move(planSet.bytes), info,
               [&](const ProgressRecord& r) { progress.show(info.fileName + ": " + r.message); },
               threads)
        .result;
}

FileBytes bytesOf(const std::string& text) {
    return std::make_shared<const std::vector<unsigned char>>(text.begin(), text.end());
}

// Takes the workbook's vector over without copying its contents; the text overload above has to
// copy, as a string cannot give up its buffer.
FileBytes bytesOf(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

} // namespace

// The parser keeps references to the fields of `options` and fills them during parse, so the
// caller's object must outlive the parsing.
CLI::App* addCompareCommand(CLI::App& app, CompareOptions& options) {
    CLI::App* cmd = app.add_subcommand(
        "compare", "Read two versions of a plan set and list what changed between them");
    cmd->add_option("older", options.olderFile, "The older plan set (PDF)")->required();
    cmd->add_option("newer", options.newerFile, "The newer plan set (PDF)")->required();
    cmd->add_flag("--json", options.json, "Print the comparison as JSON");
    cmd->add_option("--out", options.outDir,
                    "Also write Changes.md and Changes.xlsx into this folder (never over files "
                    "of those names)");
    cmd->add_option("--threads", options.threads, "Pages read at once")->check(CLI::Range(1, 8));
    return cmd;
}

int runCompare(const CompareOptions& options) {
    // Done before any reading, so that an unusable folder is reported at once and not after two
    // analyses.
    if (!options.outDir.empty()) {
        checkOutputFolder(options.outDir);
        refuseExistingFiles(options.outDir, {kMarkdownName, kWorkbookName});
    }
    PlanSetBytes olderFile = readPlanSet(options.olderFile);
    PlanSetBytes newerFile = readPlanSet(options.newerFile);
    ProgressLine progress;
    const TakeoffResult older = analyse(std::move(olderFile), options.threads, progress);
    const TakeoffResult newer = analyse(std::move(newerFile), options.threads, progress);
    progress.finish();

    const Comparison comparison = compareVersions(older, newer);
    // One text serves both standard output and Changes.md, so the two cannot differ.
    const std::string markdown = writeChangesMarkdown(comparison);
    if (options.json) {
        // By default dump throws on text that is not valid UTF-8; replace writes U+FFFD in its
        // place, so one bad name cannot lose the comparison.
        std::string text = Json(comparison).dump(2, ' ', false, Json::error_handler_t::replace);
        text += '\n';
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        std::cout << markdown;
    }
    if (!options.outDir.empty()) {
        DeliverableBytes files;
        files.emplace(kMarkdownName, bytesOf(markdown));
        files.emplace(kWorkbookName, bytesOf(writeChangesWorkbook(comparison)));
        // Checked again just before writing: a file that appeared meanwhile is kept too.
        refuseExistingFiles(options.outDir, {kMarkdownName, kWorkbookName});
        writeFolder(options.outDir, files);
        // With --json the paths go to stderr, which leaves a single JSON document on stdout.
        std::ostream& to = options.json ? std::cerr : std::cout;
        to << "\nWrote\n";
        for (std::string_view name : {kMarkdownName, kWorkbookName})
            to << "  " << (fs::path(options.outDir) / name).string() << "\n";
    }
    return 0;
}

} // namespace tessary::cli
