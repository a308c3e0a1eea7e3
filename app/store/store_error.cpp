#include "app/store/store_error.hpp"

#include <cerrno>

namespace tessary {

StoreError storeWriteError(const std::filesystem::path& folder, int errorNumber) {
    if (errorNumber == ENOSPC || errorNumber == EFBIG || errorNumber == EDQUOT)
        return StoreError("The disk is full: the run could not be stored in " + folder.string() + ".");
    return StoreError("The run could not be stored in " + folder.string() + ".");
}

StoreError storeReadError(const std::filesystem::path& folder) {
    return StoreError("The stored runs in " + folder.string() + " could not be read.");
}

} // namespace tessary
