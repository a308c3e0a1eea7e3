/*
 * Signs and checks HS256 JSON Web Tokens with OpenSSL, and holds the unpadded base64url coding
 * they are written in. Signing joins the encoded header and claims with a dot and appends the
 * encoded HMAC of that text. Checking splits a token at its dots, recomputes the HMAC over the
 * text as received and reads the claims only once it matches.
 */
#include "app/standin/jwt.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace tessary {

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string hmacSha256(const std::string& secret, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    return {reinterpret_cast<const char*>(digest), length};
}

} // namespace

std::string base64UrlEncode(const std::string& bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // Fills the last 2 or 4 bits up with zeros on the right: the single byte 'M' (01001101) gives
    // 010011, T, and then 01 becomes 010000, Q, so "TQ".
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63];
    return out;
}

std::optional<std::string> base64UrlDecode(const std::string& text) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // The length 64 leaves the alphabet's terminating NUL out of the search, so a NUL in the
        // text is refused, as '=' is.
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!at) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

std::string signJwt(const Json& claims, const std::string& secret) {
    const std::string signingInput = base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                                     base64UrlEncode(claims.dump());
    return signingInput + "." + base64UrlEncode(hmacSha256(secret, signingInput));
}

std::optional<Json> verifyJwt(const std::string& token, const std::string& secret,
                              std::int64_t nowSeconds) {
    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return std::nullopt;
    const auto header = base64UrlDecode(token.substr(0, first));
    const auto payload = base64UrlDecode(token.substr(first + 1, second - first - 1));
    const auto signature = base64UrlDecode(token.substr(second + 1));
    if (!header || !payload || !signature) return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object.
    const Json head = Json::parse(*header, nullptr, false);
    if (!head.is_object() || head.value("alg", "") != "HS256") return std::nullopt;
    const std::string expected = hmacSha256(secret, token.substr(0, second));
    // CRYPTO_memcmp reads the same length from both sides, so the sizes must be compared first.
    if (signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    Json claims = Json::parse(*payload, nullptr, false);
    // An `exp` of 1000 passes at 999 and fails at 1000.
    if (!claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number() ||
        claims["exp"].get<double>() <= static_cast<double>(nowSeconds))
        return std::nullopt;
    return claims;
}

} // namespace tessary
