// The runs kept on this computer: stored plan sets ("sets", indexed by account) and the bytes
// of every delivered version's files ("files", keyed by `{plan-set id}/v{n}/{file name}`).
// SQLite in WAL mode holds the records and the file keys; the bytes live in blob files named
// by their SHA-256. Every operation is one transaction of its own on the store's connection,
// opened on the first operation; operations may come from several threads.
// Nothing is ever deleted; writing a key again replaces what it points at.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pipeline/deliverables.hpp"
#include "app/store/blob_files.hpp"
#include "app/store/plan_set_listing.hpp"
#include "app/store/store_error.hpp"
#include "app/store/stored_plan_set.hpp"

namespace tessary {

class LocalStore {
public:
    // The store inside `folder` (made on the first operation).
    explicit LocalStore(std::filesystem::path folder);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // The account's plan sets, newest `createdAt` first, equal times by ascending id.
    std::vector<StoredPlanSet> listPlanSets(const std::string& accountId) const;
    // The same list read a record at a time, as stored: what the service answers for a listing.
    std::unique_ptr<PlanSetListing> openListing(const std::string& accountId) const;
    // Stores or replaces the record under its id.
    void putPlanSet(const StoredPlanSet& set) const;
    // The stored record of the plan set, or nothing when no plan set has the id.
    std::optional<StoredPlanSet> getPlanSet(const std::string& planSetId) const;
    // The account's plan set that a dropped file of this name belongs to (the newest when
    // several carry the name), or nothing.
    std::optional<StoredPlanSet> planSetOfFile(const std::string& accountId,
                                               const std::string& fileName) const;
    // The bytes reach the disk before the key points at them.
    void putFile(const std::string& key, const Deliverable& bytes) const;
    // The stored bytes, or nothing when the key is absent.
    std::optional<FileBytes> getFile(const std::string& key) const;
    // The stored bytes mapped into memory read-only, or nothing when the key is absent.
    std::optional<HeldBytes> mapFile(const std::string& key) const;
    // The stored bytes opened for reading piece by piece, or nothing when the key is absent.
    std::optional<std::shared_ptr<const OpenBlob>> openFile(const std::string& key) const;
    // The SHA-256 of the bytes stored under the key, or nothing when the key is absent.
    std::optional<std::string> fileSha256(const std::string& key) const;
    // The digest of every stored file's bytes.
    std::set<std::string> fileDigests() const;
    // The account a stored plan set belongs to; nothing when no plan set has the id.
    std::optional<std::string> accountOfPlanSet(const std::string& planSetId) const;
    // The records export of the account (its JSON object).
    Json exportRecords(const std::string& accountId) const;
    // "ok" when SQLite's integrity check finds nothing wrong, else what it found.
    std::string integrityCheck() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Connection;
    template <typename Work>
    auto withDatabase(bool writing, Work work) const;

    std::filesystem::path folder_;
    std::unique_ptr<Connection> connection_;
};

// `{plan-set id}/v{n}/{file name}`.
std::string fileKey(const std::string& planSetId, int n, const std::string& fileName);

// Where the store lives: $TESSARY_DATA_DIR when set, else $XDG_DATA_HOME/tessary, else
// ~/.local/share/tessary.
std::filesystem::path defaultStoreFolder();

} // namespace tessary
