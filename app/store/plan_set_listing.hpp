// An account's stored plan sets, newest `createdAt` first (equal times by ascending id), read
// through a connection of its own, one record at a time: a thousand plan sets with their
// results run to hundreds of MB, so the listing is never held whole.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/store/byte_sink.hpp"

namespace tessary {

class Database;
class Statement;

class PlanSetListing {
public:
    using GiveBack = std::function<void(std::unique_ptr<Database>)>;

    // Starts the read, which sees the store as it is now, through `connection` or, when that is
    // empty, one of its own; when the listing ends the connection goes to `giveBack` (a kept
    // connection keeps the database file mapped). Throws StoreError when the store cannot be read.
    PlanSetListing(const std::filesystem::path& storeFolder, const std::string& accountId,
                   std::unique_ptr<Database> connection = nullptr, GiveBack giveBack = {});
    ~PlanSetListing();
    PlanSetListing(const PlanSetListing&) = delete;
    PlanSetListing& operator=(const PlanSetListing&) = delete;

    // The next record as stored (JSON text), valid until the following call; nothing after the
    // last. Throws StoreError.
    std::optional<std::string_view> next();
    // The remaining records as one JSON array; false when the sink refused a piece.
    // Throws StoreError.
    bool writeJsonArray(const ByteSink& sink);

private:
    std::unique_ptr<Database> db_;
    GiveBack giveBack_;
    std::unique_ptr<Statement> rows_;
    bool hasRow_ = false;   // the statement stands on a row
    bool consumed_ = false; // ...which next() has handed out
};

} // namespace tessary
