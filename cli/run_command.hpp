// `tessary run PLAN.pdf`: the whole job without a window — five deliverables in a folder.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tessary::cli {

struct RunOptions {
    std::string file;
    std::string name;
    std::string outDir;
    bool json = false;
};

CLI::App* addRunCommand(CLI::App& app, RunOptions& options);
// Exit code; throws std::exception with one plain sentence on failure.
int runRun(const RunOptions& options);

} // namespace tessary::cli
