// Small stored plan sets and a fresh store folder for the store's tests.
#pragma once

#include <filesystem>
#include <string>

#include "app/store/local_store.hpp"

namespace tessary::testing {

// A new empty folder under `base` (the temporary folder by default), removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A plan set of `accountId` with no versions.
StoredPlanSet planSet(const std::string& id, const std::string& accountId,
                      const std::string& createdAt);
// Version `n` with a result of `sheets` sheets, one item and one conflict, and the manifest of
// `files` (in deliverables order).
VersionRecord version(int n, int sheets, const DeliverableBytes& files);
// Five small deliverables whose bytes differ with `seed`.
DeliverableBytes deliverables(const std::string& seed, std::size_t size = 64);

} // namespace tessary::testing
