// Fingerprints of the deliverables.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

} // namespace tessary
