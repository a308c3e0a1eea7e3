#include "serve_command.hpp"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/service/local_service.hpp"
#include "app/store/local_store.hpp"
#include "stop_signals.hpp"

namespace tessary::cli {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> workerCommand() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("The analysis could not be started.");
    return {self.string(), "worker"};
}

} // namespace

CLI::App* addServeCommand(CLI::App& app, ServeOptions& options) {
    CLI::App* cmd = app.add_subcommand(
        "serve", "Serve Tessary on this computer (http://127.0.0.1) with the stand-in sign-in");
    cmd->add_option("--port", options.port, "Port to listen on (0 picks a free one)")
        ->check(CLI::Range(0, 65535));
    cmd->add_option("--data", options.dataDir,
                    "Folder of the stored runs (default: ~/.local/share/tessary)");
    cmd->add_option(
        "--web-api", options.webApi,
        "Base address of the web API that records deliveries (default: this service's stand-in)");
    return cmd;
}

int runServe(const ServeOptions& options) {
    std::atomic<LocalService*> running = nullptr;
    std::atomic<bool> stopAsked = false;
    // SIGINT or SIGTERM: refuse new runs, let a run in progress finish and record its delivery
    // (with the stand-in this service serves), then stop listening and end.
    const StopSignals signals([&running, &stopAsked] {
        std::cout << "Stopping." << std::endl;
        stopAsked = true;
        if (LocalService* service = running.load()) service->stop();
    });
    LocalService service(
        {options.dataDir.empty() ? defaultStoreFolder() : fs::path(options.dataDir), options.port,
         options.webApi, workerCommand(), "",
         [](const std::string& link) { std::cout << "Sign-in link: " << link << std::endl; },
         nullptr});
    running = &service;
    if (stopAsked) return 0;
    std::cout << "Tessary is serving on " << service.origin() << std::endl;
    service.listen();
    running = nullptr;
    return 0;
}

} // namespace tessary::cli
