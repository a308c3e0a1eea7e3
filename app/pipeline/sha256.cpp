#include "app/pipeline/sha256.hpp"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace tessary {

namespace {

[[noreturn]] void cannotFingerprint() {
    throw std::runtime_error("Could not fingerprint the deliverables.");
}

} // namespace

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        cannotFingerprint();
}

Sha256::~Sha256() = default;

void Sha256::update(std::string_view piece) {
    if (EVP_DigestUpdate(context_->md, piece.data(), piece.size()) != 1) cannotFingerprint();
}

std::string Sha256::hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->md, digest.data(), &length) != 1) cannotFingerprint();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256 sha;
    sha.update(bytes);
    return sha.hex();
}

std::optional<std::string> sha256Hex(const Deliverable& bytes) {
    Sha256 sha;
    if (!bytes.writeTo([&](std::string_view piece) {
            sha.update(piece);
            return true;
        }))
        return std::nullopt;
    return sha.hex();
}

} // namespace tessary
