// The one kind of failure the local store reports: a plain sentence for the person.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tessary {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "The run store is full …" for a full disk or a file-size limit, otherwise the store's folder
// "cannot be written"; `errorNumber` is the errno of the failed call.
StoreError storeWriteError(const std::filesystem::path& folder, int errorNumber);
StoreError storeReadError(const std::filesystem::path& folder);

} // namespace tessary
