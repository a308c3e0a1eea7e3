// Bytes that an owner keeps in memory (a vector read from a file, a file mapped read-only) for
// as long as any copy of the handle lives.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace tessary {

struct HeldBytes {
    std::span<const unsigned char> bytes;
    std::shared_ptr<const void> owner;

    // The vector's bytes, kept by the handle.
    static HeldBytes of(std::shared_ptr<const std::vector<unsigned char>> vector) {
        if (!vector) return {};
        const std::span<const unsigned char> bytes(vector->data(), vector->size());
        return {bytes, std::move(vector)};
    }
};

} // namespace tessary
