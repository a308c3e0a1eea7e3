// `tessary serve`: the on-machine service over HTTP on 127.0.0.1 — the stand-in hosted
// services, the engine routes over the local store, the example plan set and the interface.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tessary::cli {

struct ServeOptions {
    int port = 8787;       // 0 picks a free port
    std::string dataDir;   // default: the XDG data folder
    std::string webApi;    // base address of the web API deliveries go to; default: this service
};

CLI::App* addServeCommand(CLI::App& app, ServeOptions& options);
// Serves until the process is ended; throws std::exception with one plain sentence when the
// service cannot start.
int runServe(const ServeOptions& options);

} // namespace tessary::cli
