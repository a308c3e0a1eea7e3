#include "desktop_service.hpp"

#include <fstream>
#include <stdexcept>

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPortFile = "desktop-port";
// Mailed sign-in links open in the desktop app rather than in a browser.
constexpr const char* kSignInLinkBase = "tessary://welcome";

std::unique_ptr<LocalService> serviceOn(int port, const fs::path& dataFolder,
                                        std::vector<std::string> workerCommand,
                                        std::function<void(const RunOutcome&)> runFinished) {
    return std::make_unique<LocalService>(
        LocalServiceSettings{dataFolder, port, "", std::move(workerCommand), kSignInLinkBase,
                             nullptr, std::move(runFinished)});
}

} // namespace

int rememberedPort(const fs::path& dataFolder) {
    std::ifstream in(dataFolder / kPortFile);
    int port = 0;
    if (!(in >> port) || port < 1024 || port > 65535) return 0;
    return port;
}

void rememberPort(const fs::path& dataFolder, int port) {
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    std::ofstream(dataFolder / kPortFile) << port << "\n";
}

DesktopService::DesktopService(const fs::path& dataFolder, std::vector<std::string> workerCommand,
                               std::function<void(const RunOutcome&)> runFinished) {
    const int remembered = rememberedPort(dataFolder);
    if (remembered != 0) {
        try {
            service_ = serviceOn(remembered, dataFolder, workerCommand, runFinished);
        } catch (const std::runtime_error&) {
            // Taken by another program since: a new port, and the page signs in again.
        }
    }
    if (!service_)
        service_ = serviceOn(0, dataFolder, std::move(workerCommand), std::move(runFinished));
    if (service_->port() != remembered) rememberPort(dataFolder, service_->port());
    listener_ = std::thread([this] { service_->listen(); });
}

DesktopService::~DesktopService() {
    service_->stop();
    listener_.join();
}

} // namespace tessary::shell
