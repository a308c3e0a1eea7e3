// `tessary worker`: the analysis worker a run starts, speaking JSON lines on stdin/stdout.
#pragma once

#include <CLI/CLI.hpp>

namespace tessary::cli {

CLI::App* addWorkerCommand(CLI::App& app);
int runWorker();

} // namespace tessary::cli
