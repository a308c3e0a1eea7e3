// What a run reaches beyond its own work: the web API that records deliveries, the local
// store, where the deliverables folder goes and how to start an analysis worker.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/hosted/delivery_record.hpp"
#include "app/store/local_store.hpp"

namespace tessary {

struct RunServices {
    DeliveryClient& delivery;
    const LocalStore& store;
    // The root of the deliverables folders ({Documents}/Tessary); nothing when no folder is
    // written (not on the person's desktop).
    std::optional<std::filesystem::path> deliverablesRoot;
    std::vector<std::string> workerCommand;  // argv of `tessary worker`
};

} // namespace tessary
