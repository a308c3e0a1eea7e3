// Fingerprints of the deliverables.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/pipeline/deliverable.hpp"

namespace tessary {

// SHA-256 of bytes handed over piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view piece);
    // The digest of everything handed over, as 64 lower-case hexadecimal characters.
    std::string hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// SHA-256 of the bytes as 64 lower-case hexadecimal characters.
std::string sha256Hex(std::string_view bytes);
// The same of a deliverable read a piece at a time; nothing when its file cannot be read whole.
std::optional<std::string> sha256Hex(const Deliverable& bytes);

} // namespace tessary
