// The bytes of stored files, each kept once in a file named by its SHA-256.
#pragma once

#include <filesystem>
#include <string>

#include "app/pipeline/deliverables.hpp"

namespace tessary {

class BlobFiles {
public:
    // The blobs of the store in `storeFolder`; failures name the store's folder.
    explicit BlobFiles(std::filesystem::path storeFolder) : storeFolder_(std::move(storeFolder)) {}

    // Writes the bytes under their digest unless that blob is already there: first into a
    // temporary file, flushed to the disk, then renamed into place, so a blob that exists
    // under its name is always whole. Returns the digest. Throws StoreError.
    std::string put(const FileBytes& bytes) const;
    // The blob's bytes; throws StoreError when it is missing or cannot be read.
    FileBytes get(const std::string& sha256) const;

private:
    std::filesystem::path pathOf(const std::string& sha256) const;
    std::filesystem::path storeFolder_;
};

} // namespace tessary
