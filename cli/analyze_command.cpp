#include "analyze_command.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "analysis/analyze_plan_set.hpp"
#include "common/file_bytes.hpp"
#include "common/text.hpp"
#include "deliverable_files.hpp"
#include "page/page_json.hpp"
#include "progress_line.hpp"
#include "result/takeoff_json.hpp"
#include "site_file.hpp"
#include "summary_text.hpp"

namespace tessary::cli {

CLI::App* addAnalyzeCommand(CLI::App& app, AnalyzeOptions& options) {
    CLI::App* cmd = app.add_subcommand("analyze", "Read a plan set and print its takeoff");
    cmd->add_option("file", options.file, "The plan set (PDF)")->required();
    cmd->add_option("--name", options.name, "Name of the plan set (default: from its sheets)");
    cmd->add_flag("--json", options.json, "Print the complete Takeoff result as JSON");
    cmd->add_flag("--pages", options.pages, "Print the Page models as JSON (for debugging)");
    cmd->add_option(
        "--out", options.outDir,
        "Also write the five deliverables (Overlay.pdf, Schedule.xlsx, Discrepancies.md, "
        "Summary.pdf, Walkthrough.mp4) into this folder");
    cmd->add_option("--site", options.siteFile,
                    "Also write the site model as JSON (null when the set has none) to this file");
    cmd->add_option("--threads", options.threads, "Pages read at once")->check(CLI::Range(1, 8));
    return cmd;
}

int runAnalyze(const AnalyzeOptions& options) {
    auto bytes = readFileBytes(options.file);
    PlanSetInfo info;
    // Names typed or stored outside the PDF need not be UTF-8; every record holds valid text.
    info.name = validUtf8(options.name);
    info.fileName = validUtf8(std::filesystem::path(options.file).filename().string());
    info.bytes = static_cast<std::int64_t>(bytes->size());

    ProgressLine progress;
    progress.show(openingProgress(info.fileName, info.bytes).message);
    // Only the deliverables and the site model need the file and the pages again: a plain
    // analysis hands the file over (freed once the pages are read).
    const bool plain = options.outDir.empty() && options.siteFile.empty();
    Analysis analysis = analyzePlanSet(
        plain ? std::move(bytes) : bytes, info,
        [&](const ProgressRecord& r) { progress.show(r.message); }, options.threads);
    progress.finish();

    if (options.pages) {
        Json out = Json::array();
        for (const PageModel& p : analysis.pages)
            out.push_back(Json(p));
        std::cout << out.dump(2) << "\n";
    } else if (options.json) {
        // Serialised into one string and written at once: a stream takes the text a character
        // at a time, which is slower; the copy is small beside the pages.
        std::string text = Json(analysis.result).dump(2);
        text += '\n';
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        std::cout << summaryText(analysis.result);
    }
    if (plain) {
        // Nothing else needs the pages or the result, about two million records on a dense
        // set: they go with the process at once instead of one by one.
        std::cout.flush();
        std::_Exit(0);
    }
    if (!options.outDir.empty()) {
        // The analysis time stands in for the run's elapsed time on the summary.
        auto written = writeDeliverables(analysis.result, bytes, analysis.result.elapsedMs,
                                         options.outDir,
                                         [&](const std::string& m) { progress.show(m); });
        progress.finish();
        // With --json the paths go to stderr so stdout stays one JSON document.
        std::ostream& to = options.json || options.pages ? std::cerr : std::cout;
        to << "\nWrote\n";
        for (const auto& path : written)
            to << "  " << path.string() << "\n";
    }
    if (!options.siteFile.empty()) writeSiteFile(bytes, analysis, options.siteFile);
    return 0;
}

} // namespace tessary::cli
