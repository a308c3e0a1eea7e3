// tessary: command-line entry point.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "allocator_tuning.hpp"
#include "analyze_command.hpp"
#include "common/failure_message.hpp"
#include "compare_command.hpp"
#include "run_command.hpp"
#include "serve_command.hpp"
#include "worker_command.hpp"

// Registers every subcommand with its options, parses, then runs the one chosen. The option
// structs live here because the parser writes into them by reference. A command object converts to
// true once its subcommand was parsed.
int main(int argc, char** argv) {
    CLI::App app{"Tessary: plan counts & bid intelligence"};
    app.require_subcommand(1);
    tessary::cli::AnalyzeOptions analyze;
    CLI::App* analyzeCommand = tessary::cli::addAnalyzeCommand(app, analyze);
    tessary::cli::RunOptions run;
    CLI::App* runCommand = tessary::cli::addRunCommand(app, run);
    CLI::App* workerCommand = tessary::cli::addWorkerCommand(app);
    tessary::cli::CompareOptions compare;
    CLI::App* compareCommand = tessary::cli::addCompareCommand(app, compare);
    tessary::cli::ServeOptions serve;
    CLI::App* serveCommand = tessary::cli::addServeCommand(app, serve);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help also arrive as a ParseError; exit prints the fitting text and returns
        // 0 for help, non-zero for a real error.
        return app.exit(e);
    }
    // Only the commands that analyse a plan set: the service, which runs long, keeps the
    // allocator's usual habit of handing memory back.
    if (*analyzeCommand || *runCommand || *workerCommand || *compareCommand)
        tessary::cli::tuneAllocator();
    try {
        if (*workerCommand) return tessary::cli::runWorker();
        if (*runCommand) return tessary::cli::runRun(run);
        if (*serveCommand) return tessary::cli::runServe(serve);
        if (*analyzeCommand) return tessary::cli::runAnalyze(analyze);
        if (*compareCommand) return tessary::cli::runCompare(compare);
        // Reached only if a subcommand is registered without a branch above, since the parser
        // insists on one.
        return 1;
    } catch (...) {
        // Failures go to stderr, so they never mix with results on stdout.
        std::fprintf(stderr, "%s\n", tessary::failureMessage(std::current_exception()).c_str());
        return 1;
    }
}
