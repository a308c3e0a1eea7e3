// `tessary analyze PLAN.pdf`: reads a plan set and prints what it found.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tessary::cli {

struct AnalyzeOptions {
    std::string file;
    std::string name;
    std::string outDir;
    std::string siteFile;
    bool json = false;
    bool pages = false;
    int threads = 2;
};

CLI::App* addAnalyzeCommand(CLI::App& app, AnalyzeOptions& options);
// Exit code; throws std::exception with one plain sentence on failure.
int runAnalyze(const AnalyzeOptions& options);

} // namespace tessary::cli
