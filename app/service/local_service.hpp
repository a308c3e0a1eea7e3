// The on-machine service over HTTP on 127.0.0.1, as `tessary serve` and the desktop app both run
// it: the stand-in hosted services, the engine routes over the local store, the example plan
// set, the quick-start guide and the interface, behind the Host/Origin check.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pipeline/record_delivery.hpp"

namespace tessary {

struct LocalServiceSettings {
    std::filesystem::path dataFolder;
    int port = 0;                           // 0 picks a free one
    std::string webApi;                     // base of the web API; empty: this service's stand-in
    std::vector<std::string> workerCommand; // how a run starts its analysis worker
    std::string signInLinkBase; // what mailed sign-in links start with; empty: {origin}/welcome
    std::function<void(const std::string&)> announceLink; // a sign-in link just mailed
    std::function<void(const RunOutcome&)> runFinished;   // called on the run's own thread
};

class LocalService {
public:
    // Binds the port and opens the store; throws std::runtime_error with one plain sentence
    // when either fails.
    explicit LocalService(LocalServiceSettings settings);
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    int port() const;
    std::string origin() const;
    // Answers requests until stop(); blocks.
    void listen();
    // Refuses new runs, lets a run in progress finish and record its delivery, then stops
    // listening.
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The web API base as given: an http or https address without a trailing slash; throws
// std::runtime_error otherwise.
std::string webApiBase(const std::string& given);

} // namespace tessary
