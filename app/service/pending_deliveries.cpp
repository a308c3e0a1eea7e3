#include "app/service/pending_deliveries.hpp"

#include <fstream>
#include <regex>

#include "app/store/blob_files.hpp"
#include "app/store/store_error.hpp"
#include "app/store/whole_file.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

// The plan set goes without its earlier versions: a delivery that is recorded later takes
// them from the store as they are then.
Json recordOf(const HeldDelivery& held) {
    StoredPlanSet set = held.delivery.set;
    set.versions.clear();
    Json record = Json::object();
    record["accountId"] = held.accountId;
    record["answer"] = held.answer;
    record["set"] = set;
    record["n"] = held.delivery.n;
    record["result"] = held.delivery.result;
    record["files"] = held.delivery.files;
    record["elapsed"] = held.delivery.elapsed;
    record["site"] = held.delivery.site;
    return record;
}

HeldDelivery heldOf(const Json& record) {
    HeldDelivery held;
    held.accountId = record.at("accountId").get<std::string>();
    held.answer = record.at("answer");
    held.delivery.set = record.at("set").get<StoredPlanSet>();
    held.delivery.n = record.at("n").get<int>();
    held.delivery.result = record.at("result").get<TakeoffResult>();
    held.delivery.files = record.at("files").get<std::vector<DeliverableFile>>();
    held.delivery.elapsed = record.at("elapsed").get<std::int64_t>();
    held.delivery.site = record.at("site");
    return held;
}

const std::regex kRecordName("[0-9a-f]{32}\\.json");

} // namespace

PendingDeliveries::PendingDeliveries(const LocalStore& store)
    : folder_(store.folder() / "pending"), storeFolder_(store.folder()) {}

void PendingDeliveries::keep(const std::string& id, const HeldDelivery& held) const {
    const BlobFiles blobs(storeFolder_);
    for (const auto& [name, bytes] : held.delivery.bytes) blobs.put(bytes);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) throw storeWriteError(storeFolder_, ec.value());
    const std::string text = recordOf(held).dump(-1, ' ', false, Json::error_handler_t::replace);
    writeWholeFile(folder_ / (id + ".json"), reinterpret_cast<const unsigned char*>(text.data()),
                   text.size(), storeFolder_);
}

std::map<std::string, HeldDelivery> PendingDeliveries::load() const {
    std::map<std::string, HeldDelivery> held;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code gone;
        if (isPartialFileName(name)) fs::remove(it->path(), gone);
        if (!std::regex_match(name, kRecordName)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const Json record = Json::parse(in, nullptr, false);
        try {
            held.emplace(name.substr(0, 32), heldOf(record));
        } catch (const Json::exception&) {
            // A record that cannot be read is left where it is, for whoever looks.
        }
    }
    return held;
}

DeliverableBytes PendingDeliveries::bytesOf(const PendingDelivery& delivery) const {
    const BlobFiles blobs(storeFolder_);
    DeliverableBytes bytes;
    for (const DeliverableFile& file : delivery.files) bytes[file.name] = blobs.file(file.sha256);
    return bytes;
}

void PendingDeliveries::remove(const std::string& id) const {
    std::error_code ec;
    fs::remove(folder_ / (id + ".json"), ec);
}

std::set<std::string> digestsOf(const std::map<std::string, HeldDelivery>& held) {
    std::set<std::string> digests;
    for (const auto& [id, h] : held)
        for (const DeliverableFile& file : h.delivery.files) digests.insert(file.sha256);
    return digests;
}

} // namespace tessary
