#include "worker_command.hpp"

#include <unistd.h>

#include "app/worker/analysis_worker.hpp"

namespace tessary::cli {

CLI::App* addWorkerCommand(CLI::App& app) {
    CLI::App* cmd =
        app.add_subcommand("worker", "Analysis worker of a run (started by the run itself)");
    cmd->group(""); // not for people: hidden from the help
    return cmd;
}

int runWorker() {
    return runAnalysisWorker(STDIN_FILENO, STDOUT_FILENO);
}

} // namespace tessary::cli
