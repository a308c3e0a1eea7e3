// tessary: command-line entry point.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "analyze_command.hpp"
#include "common/failure_message.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Tessary: plan counts & bid intelligence"};
    app.require_subcommand(1);
    tessary::cli::AnalyzeOptions analyze;
    tessary::cli::addAnalyzeCommand(app, analyze);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    try {
        return tessary::cli::runAnalyze(analyze);
    } catch (...) {
        std::fprintf(stderr, "%s\n", tessary::failureMessage(std::current_exception()).c_str());
        return 1;
    }
}
