#include "app/store/local_store.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "app/store/blob_files.hpp"
#include "app/store/records_export.hpp"
#include "app/store/store_error.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS sets (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  created_at TEXT NOT NULL,
  record TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS sets_account ON sets (account_id, id);
CREATE TABLE IF NOT EXISTS files (
  key TEXT PRIMARY KEY,
  sha256 TEXT NOT NULL,
  bytes INTEGER NOT NULL
);
PRAGMA user_version = 1;
)";

// A failure of SQLite as the person sees it: a full disk says so, the rest names the folder.
StoreError sqliteError(const fs::path& folder, int code, int systemError, bool writing) {
    if ((code & 0xff) == SQLITE_FULL) return storeWriteError(folder, ENOSPC);
    return writing ? storeWriteError(folder, systemError) : storeReadError(folder);
}

class Database {
public:
    explicit Database(const fs::path& folder) : folder_(folder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) throw storeWriteError(folder, ec.value());
        const fs::path file = folder / "tessary.db";
        const int opened = sqlite3_open_v2(file.c_str(), &db_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (opened != SQLITE_OK) {
            const StoreError error = sqliteError(folder_, opened, sqlite3_system_errno(db_), true);
            sqlite3_close_v2(db_);
            throw error;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
        if (schemaVersion() < kSchemaVersion) exec(kSchema);
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, true);
    }
    [[noreturn]] void fail(int code, bool writing) const {
        throw sqliteError(folder_, code, sqlite3_system_errno(db_), writing);
    }
    sqlite3* handle() const { return db_; }

private:
    int schemaVersion() {
        int version = 0;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

    fs::path folder_;
    sqlite3* db_ = nullptr;
};

// One statement; a failure names the store as written to or read from.
class Statement {
public:
    Statement(Database& db, const char* sql, bool writing) : db_(db), writing_(writing) {
        const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, writing_);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True while there is a row to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) db_.fail(rc, writing_);
        return false;
    }
    void appendText(int column, std::string& to) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (chars) to.append(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::string text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return chars ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                     : std::string();
    }

private:
    Database& db_;
    bool writing_;
    sqlite3_stmt* stmt_ = nullptr;
};

StoredPlanSet readRecord(const std::string& text, const fs::path& folder) {
    try {
        return Json::parse(text).get<StoredPlanSet>();
    } catch (const Json::exception&) {
        throw storeReadError(folder);
    }
}

} // namespace

struct LocalStore::Connection {
    std::mutex mutex;
    std::unique_ptr<Database> db;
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
    std::vector<std::string> records = withDatabase(false, [&](Database& db) {
        Statement rows(
            db, "SELECT record FROM sets WHERE account_id = ? ORDER BY created_at DESC, id ASC", false);
        rows.bind(1, accountId);
        std::vector<std::string> texts;
        while (rows.step()) texts.push_back(rows.text(0));
        return texts;
    });
    std::vector<StoredPlanSet> sets;
    sets.reserve(records.size());
    for (const std::string& record : records) sets.push_back(readRecord(record, folder_));
    return sets;
}

std::string LocalStore::listPlanSetsJson(const std::string& accountId) const {
    return withDatabase(false, [&](Database& db) {
        Statement rows(
            db, "SELECT record FROM sets WHERE account_id = ? ORDER BY created_at DESC, id ASC", false);
        rows.bind(1, accountId);
        std::string list = "[";
        while (rows.step()) {
            if (list.size() > 1) list += ',';
            rows.appendText(0, list);
        }
        return list + "]";
    });
}

void LocalStore::putPlanSet(const StoredPlanSet& set) const {
    const std::string record = Json(set).dump(-1, ' ', false, Json::error_handler_t::replace);
    withDatabase(true, [&](Database& db) {
        Statement put(db,
                      "INSERT INTO sets (id, account_id, created_at, record) VALUES (?, ?, ?, ?) "
                      "ON CONFLICT (id) DO UPDATE SET account_id = excluded.account_id, "
                      "created_at = excluded.created_at, record = excluded.record",
                      true);
        put.bind(1, set.id).bind(2, set.accountId).bind(3, set.createdAt).bind(4, record);
        put.step();
    });
}

void LocalStore::putFile(const std::string& key, const FileBytes& bytes) const {
    const std::string sha256 = BlobFiles(folder_).put(bytes);
    withDatabase(true, [&](Database& db) {
        Statement put(db,
                      "INSERT INTO files (key, sha256, bytes) VALUES (?, ?, ?) ON CONFLICT (key) "
                      "DO UPDATE SET sha256 = excluded.sha256, bytes = excluded.bytes",
                      true);
        put.bind(1, key).bind(2, sha256).bind(3, static_cast<std::int64_t>(bytes->size()));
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
