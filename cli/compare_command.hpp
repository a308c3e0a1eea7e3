// `tessary compare OLD.pdf NEW.pdf`: reads two versions of a plan set and prints what changed.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tessary::cli {

struct CompareOptions {
    std::string olderFile;
    std::string newerFile;
    std::string outDir;
    bool json = false;
    int threads = 2;
};

CLI::App* addCompareCommand(CLI::App& app, CompareOptions& options);
// Exit code; throws std::exception with one plain sentence on failure.
int runCompare(const CompareOptions& options);

} // namespace tessary::cli
