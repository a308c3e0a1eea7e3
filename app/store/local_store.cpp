#include "app/store/local_store.hpp"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "app/store/blob_files.hpp"
#include "app/store/records_export.hpp"
#include "app/store/sqlite_database.hpp"
#include "app/store/store_error.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

StoredPlanSet readRecord(std::string_view text, const fs::path& folder) {
    try {
        return Json::parse(text.begin(), text.end()).get<StoredPlanSet>();
    } catch (const Json::exception&) {
        throw storeReadError(folder);
    }
}

} // namespace

struct LocalStore::Connection {
    std::mutex mutex;
    std::unique_ptr<Database> db;
    // The last listing's connection, kept for the next one: its mapping of the database file is
    // already filled in, which saves a tenth of a second on a listing of hundreds of MB.
    std::mutex listingMutex;
    std::unique_ptr<Database> idleListingConnection;
};

LocalStore::LocalStore(fs::path folder)
    : folder_(std::move(folder)), connection_(std::make_unique<Connection>()) {}

LocalStore::~LocalStore() = default;

// The open connection, opened on the first operation and again after an open failed.
template <typename Work>
auto LocalStore::withDatabase(bool writing, Work work) const {
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db) {
        try {
            connection_->db = std::make_unique<Database>(folder_);
        } catch (const StoreError&) {
            if (writing) throw;
            throw storeReadError(folder_);
        }
    }
    return work(*connection_->db);
}

std::vector<StoredPlanSet> LocalStore::listPlanSets(const std::string& accountId) const {
    const std::unique_ptr<PlanSetListing> listing = openListing(accountId);
    std::vector<StoredPlanSet> sets;
    while (const auto record = listing->next()) sets.push_back(readRecord(*record, folder_));
    return sets;
}

std::unique_ptr<PlanSetListing> LocalStore::openListing(const std::string& accountId) const {
    std::unique_ptr<Database> kept;
    {
        std::lock_guard lock(connection_->listingMutex);
        kept = std::move(connection_->idleListingConnection);
    }
    Connection* connection = connection_.get();
    return std::make_unique<PlanSetListing>(folder_, accountId, std::move(kept),
                                            [connection](std::unique_ptr<Database> db) {
                                                std::lock_guard lock(connection->listingMutex);
                                                if (!connection->idleListingConnection)
                                                    connection->idleListingConnection = std::move(db);
                                            });
}

void LocalStore::putPlanSet(const StoredPlanSet& set) const {
    const std::string record = Json(set).dump(-1, ' ', false, Json::error_handler_t::replace);
    withDatabase(true, [&](Database& db) {
        db.exec("BEGIN IMMEDIATE");
        try {
            Statement put(db,
                          "INSERT INTO sets (id, account_id, created_at, record) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (id) DO UPDATE SET account_id = excluded.account_id, "
                          "created_at = excluded.created_at, record = excluded.record",
                          true);
            put.bind(1, set.id).bind(2, set.accountId).bind(3, set.createdAt).bind(4, record);
            put.step();
            Statement name(db,
                           "INSERT INTO set_files (id, account_id, file_name) VALUES (?, ?, ?) "
                           "ON CONFLICT (id) DO UPDATE SET account_id = excluded.account_id, "
                           "file_name = excluded.file_name",
                           true);
            name.bind(1, set.id).bind(2, set.accountId).bind(3, set.fileName);
            name.step();
            db.exec("COMMIT");
        } catch (const StoreError&) {
            db.rollback();
            throw;
        }
    });
}

std::optional<StoredPlanSet> LocalStore::getPlanSet(const std::string& planSetId) const {
    return withDatabase(false, [&](Database& db) -> std::optional<StoredPlanSet> {
        Statement get(db, "SELECT record FROM sets WHERE id = ?", false);
        get.bind(1, planSetId);
        if (!get.step()) return std::nullopt;
        return readRecord(get.view(0), folder_);
    });
}

std::optional<StoredPlanSet> LocalStore::planSetOfFile(const std::string& accountId,
                                                       const std::string& fileName) const {
    return withDatabase(false, [&](Database& db) -> std::optional<StoredPlanSet> {
        Statement get(db,
                      "SELECT sets.record FROM set_files JOIN sets ON sets.id = set_files.id "
                      "WHERE set_files.account_id = ? AND set_files.file_name = ? "
                      "ORDER BY sets.created_at DESC, sets.id ASC LIMIT 1",
                      false);
        get.bind(1, accountId).bind(2, fileName);
        if (!get.step()) return std::nullopt;
        return readRecord(get.view(0), folder_);
    });
}

void LocalStore::putFile(const std::string& key, const Deliverable& bytes) const {
    const std::string sha256 = BlobFiles(folder_).put(bytes);
    withDatabase(true, [&](Database& db) {
        Statement put(db,
                      "INSERT INTO files (key, sha256, bytes) VALUES (?, ?, ?) ON CONFLICT (key) "
                      "DO UPDATE SET sha256 = excluded.sha256, bytes = excluded.bytes",
                      true);
        put.bind(1, key).bind(2, sha256).bind(3, static_cast<std::int64_t>(bytes.size()));
        put.step();
    });
}

std::optional<std::string> LocalStore::fileSha256(const std::string& key) const {
    return withDatabase(false, [&](Database& db) -> std::optional<std::string> {
        Statement get(db, "SELECT sha256 FROM files WHERE key = ?", false);
        get.bind(1, key);
        if (!get.step()) return std::nullopt;
        return get.text(0);
    });
}

std::optional<FileBytes> LocalStore::getFile(const std::string& key) const {
    const std::optional<std::string> sha256 = fileSha256(key);
    if (!sha256) return std::nullopt;
    return BlobFiles(folder_).get(*sha256);
}

std::optional<HeldBytes> LocalStore::mapFile(const std::string& key) const {
    const std::optional<std::string> sha256 = fileSha256(key);
    if (!sha256) return std::nullopt;
    return BlobFiles(folder_).map(*sha256);
}

std::optional<std::shared_ptr<const OpenBlob>> LocalStore::openFile(const std::string& key) const {
    const std::optional<std::string> sha256 = fileSha256(key);
    if (!sha256) return std::nullopt;
    return BlobFiles(folder_).open(*sha256);
}

std::set<std::string> LocalStore::fileDigests() const {
    return withDatabase(false, [](Database& db) {
        Statement all(db, "SELECT DISTINCT sha256 FROM files", false);
        std::set<std::string> digests;
        while (all.step()) digests.insert(all.text(0));
        return digests;
    });
}

std::optional<std::string> LocalStore::accountOfPlanSet(const std::string& planSetId) const {
    return withDatabase(false, [&](Database& db) -> std::optional<std::string> {
        Statement get(db, "SELECT account_id FROM sets WHERE id = ?", false);
        get.bind(1, planSetId);
        if (!get.step()) return std::nullopt;
        return get.text(0);
    });
}

Json LocalStore::exportRecords(const std::string& accountId) const {
    return recordsExport(accountId, listPlanSets(accountId), isoNowUtc());
}

std::string LocalStore::integrityCheck() const {
    return withDatabase(false, [](Database& db) {
        Statement check(db, "PRAGMA integrity_check", false);
        std::string found;
        while (check.step()) found += (found.empty() ? "" : "\n") + check.text(0);
        return found;
    });
}

std::string fileKey(const std::string& planSetId, int n, const std::string& fileName) {
    return planSetId + "/v" + std::to_string(n) + "/" + fileName;
}

fs::path defaultStoreFolder() {
    if (const char* dir = std::getenv("TESSARY_DATA_DIR"); dir && *dir) return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && data[0] == '/')
        return fs::path(data) / "tessary";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "tessary";
}

} // namespace tessary
