// The bytes of stored files, each kept once in a file named by its SHA-256.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/pipeline/deliverables.hpp"
#include "app/store/byte_sink.hpp"
#include "common/held_bytes.hpp"

namespace tessary {

// A blob opened for reading: it stays readable while the object lives.
class OpenBlob {
public:
    OpenBlob(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~OpenBlob();
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    std::uint64_t size() const { return size_; }
    // Writes the bytes in order, a megabyte at a time, without ever holding them whole; false
    // when the sink refused a piece or the blob could not be read to its end.
    bool writeTo(const ByteSink& sink) const;

private:
    int fd_;
    std::uint64_t size_;
};

class BlobFiles {
public:
    // The blobs of the store in `storeFolder`; failures name the store's folder.
    explicit BlobFiles(std::filesystem::path storeFolder) : storeFolder_(std::move(storeFolder)) {}

    // Writes the bytes under their digest unless that blob is already there: first into a
    // temporary file, flushed to the disk, then renamed into place, so a blob that exists
    // under its name is always whole. Returns the digest. Throws StoreError.
    std::string put(const Deliverable& bytes) const;
    // The blob's bytes; throws StoreError when it is missing or cannot be read.
    FileBytes get(const std::string& sha256) const;
    // The blob as a deliverable read from its file where it goes, never held whole; throws
    // StoreError when it is missing.
    Deliverable file(const std::string& sha256) const;
    // The blob opened for reading; throws StoreError when it is missing or cannot be opened.
    std::shared_ptr<const OpenBlob> open(const std::string& sha256) const;
    // The blob mapped into memory read-only: its pages are read from the disk only when
    // touched (a viewer opening a 50 MB overlay reads a small part of it). Blobs are never
    // changed or removed, so the mapping stays valid. Throws StoreError.
    HeldBytes map(const std::string& sha256) const;
    // Removes the temporary files of writes that never finished and every blob whose digest
    // is not in `kept` (bytes whose key was never written). Only for a store no run is
    // writing to.
    void removeAllBut(const std::set<std::string>& kept) const;

private:
    std::filesystem::path pathOf(const std::string& sha256) const;
    std::filesystem::path storeFolder_;
};

} // namespace tessary
