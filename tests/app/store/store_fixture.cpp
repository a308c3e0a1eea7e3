/*
 * Builds the inputs of the store's tests: scratch folders, and records and files whose contents
 * follow from the arguments alone. The bytes from deliverables() go into version(), which keeps
 * their manifest and not the bytes, so a test that wants the files in a store has to put them
 * there itself. A set from planSet() is filled by appending such versions to it.
 */
#include "store_fixture.hpp"

#include <unistd.h>

#include <atomic>

#include "common/numbers.hpp"

namespace tessary::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const fs::path& base) {
    static std::atomic<int> counter{0};
    path_ = base /
            ("tessary-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left under this name.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    fs::remove_all(path_, ec);
}

StoredPlanSet planSet(const std::string& id, const std::string& accountId,
                      const std::string& createdAt) {
    StoredPlanSet set;
    set.id = id;
    set.accountId = accountId;
    set.name = "Plan " + id;
    set.fileName = id + ".pdf";
    set.bytes = 1234;
    set.createdAt = createdAt;
    return set;
}

VersionRecord version(int n, int sheets, const DeliverableBytes& files) {
    VersionRecord v;
    v.n = n;
    v.createdAt = "2026-12-14T07:44:05.123Z";
    v.elapsedMs = 4321;
    v.result.planSet = {"Lakeside", "lakeside.pdf", 1234, sheets};
    for (int i = 0; i < sheets; ++i) {
        Sheet sheet;
        sheet.number = "C-" + std::to_string(i + 1);
        v.result.sheets.push_back(sheet);
    }
    Item item;
    item.key = "door-101";
    item.mark = "101";
    item.category = "doors";
    item.quantity = 2;
    v.result.items.push_back(item);
    Conflict conflict;
    conflict.id = "C1";
    v.result.conflicts.push_back(conflict);
    v.files = buildManifest(files);
    v.site = nullptr;
    v.delivered = true;
    return v;
}

DeliverableBytes deliverables(const std::string& seed, std::size_t size) {
    DeliverableBytes files;
    for (std::string_view name : kDeliverableNames) {
        std::vector<unsigned char> bytes(size);
        const std::string text = seed + "/" + std::string(name);
        // The text repeats, one higher on each pass: "big/Overlay.pdf" has 15 characters, so byte
        // 0 is 'b' and byte 15 is 'c'.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(text[i % text.size()] + i / text.size());
        files[std::string(name)] = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    }
    return files;
}

} // namespace tessary::testing
