// The on-machine service the desktop window shows, run inside the desktop app on a thread of its
// own: the same service as `tessary serve`, over the person's usual data folder. Its port is
// remembered in the data folder so the window's origin (and with it the page's stored sign-in)
// stays the same from one start to the next.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/service/local_service.hpp"

namespace tessary::shell {

class DesktopService {
public:
    // Starts serving; throws std::runtime_error with one plain sentence when it cannot.
    DesktopService(const std::filesystem::path& dataFolder, std::vector<std::string> workerCommand,
                   std::function<void(const RunOutcome&)> runFinished);
    // Lets a run in progress finish and record its delivery, then stops.
    ~DesktopService();
    DesktopService(const DesktopService&) = delete;
    DesktopService& operator=(const DesktopService&) = delete;

    std::string origin() const { return service_->origin(); }

private:
    std::unique_ptr<LocalService> service_;
    std::thread listener_;
};

// The port of the last start kept in `dataFolder`, or 0 (any free one) when none is kept.
int rememberedPort(const std::filesystem::path& dataFolder);
void rememberPort(const std::filesystem::path& dataFolder, int port);

} // namespace tessary::shell
