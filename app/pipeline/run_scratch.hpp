// A run's own folder for the files it writes before they are delivered (the overlay), private to
// this user and removed with everything in it once the last holder lets go.
#pragma once

#include <filesystem>
#include <memory>

namespace tessary {

class RunScratch {
public:
    // A new folder in the system's temporary folder. Throws std::runtime_error with one plain
    // sentence when it cannot be made.
    static std::shared_ptr<const RunScratch> make();
    ~RunScratch();
    RunScratch(const RunScratch&) = delete;
    RunScratch& operator=(const RunScratch&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    explicit RunScratch(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

} // namespace tessary
