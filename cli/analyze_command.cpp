#include "analyze_command.hpp"

#include <fmt/format.h>

#include <iostream>

#include "analysis/read_pages.hpp"
#include "file_bytes.hpp"
#include "page/page_json.hpp"
#include "progress_line.hpp"
#include "result/takeoff_json.hpp"
#include "sheet_table.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary::cli {

void addAnalyzeCommand(CLI::App& app, AnalyzeOptions& options) {
    CLI::App* cmd = app.add_subcommand("analyze", "Read a plan set and print its sheet index");
    cmd->add_option("file", options.file, "The plan set (PDF)")->required();
    cmd->add_flag("--json", options.json, "Print the Sheet records as JSON");
    cmd->add_flag("--pages", options.pages, "Print the Page models as JSON (for debugging)");
    cmd->add_option("--threads", options.threads, "Pages read at once (1 or 2)")
        ->check(CLI::Range(1, 8));
}

int runAnalyze(const AnalyzeOptions& options) {
    auto bytes = readFileBytes(options.file);
    ProgressLine progress;
    std::vector<PageModel> pages =
        readPages(bytes, options.threads, [&](int page, int count) {
            progress.show(fmt::format("Reading sheet {} of {}", page, count));
        });
    progress.finish();
    std::vector<Sheet> sheets = indexSheets(pages);
    if (options.pages) {
        Json out = Json::array();
        for (const PageModel& p : pages) out.push_back(Json(p));
        std::cout << out.dump(2) << "\n";
    } else if (options.json) {
        Json out = Json::array();
        for (const Sheet& s : sheets) out.push_back(Json(s));
        std::cout << out.dump(2) << "\n";
    } else {
        std::cout << sheetTable(sheets);
    }
    return 0;
}

} // namespace tessary::cli
