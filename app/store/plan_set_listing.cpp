#include "app/store/plan_set_listing.hpp"

#include "app/store/sqlite_database.hpp"
#include "app/store/store_error.hpp"

namespace tessary {

namespace {

// Records are read straight from the mapped database file rather than copied page by page.
constexpr const char* kMapTheFile = "PRAGMA mmap_size = 4294967296";

} // namespace

PlanSetListing::PlanSetListing(const std::filesystem::path& storeFolder, const std::string& accountId,
                               std::unique_ptr<Database> connection, GiveBack giveBack)
    : db_(std::move(connection)), giveBack_(std::move(giveBack)) {
    if (!db_) {
        try {
            db_ = std::make_unique<Database>(storeFolder);
            db_->exec(kMapTheFile);
        } catch (const StoreError&) {
            throw storeReadError(storeFolder);
        }
    }
    rows_ = std::make_unique<Statement>(
        *db_, "SELECT record FROM sets WHERE account_id = ? ORDER BY created_at DESC, id ASC", false);
    rows_->bind(1, accountId);
    hasRow_ = rows_->step();
}

PlanSetListing::~PlanSetListing() {
    rows_.reset();
    if (giveBack_) giveBack_(std::move(db_));
}

std::optional<std::string_view> PlanSetListing::next() {
    if (consumed_) hasRow_ = rows_->step();
    consumed_ = true;
    if (!hasRow_) return std::nullopt;
    return rows_->view(0);
}

bool PlanSetListing::writeJsonArray(const ByteSink& sink) {
    if (!sink("[")) return false;
    bool first = true;
    while (const auto record = next()) {
        if (!first && !sink(",")) return false;
        first = false;
        if (!sink(*record)) return false;
    }
    return sink("]");
}

} // namespace tessary
