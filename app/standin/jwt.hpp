// Access tokens: JSON Web Tokens signed with HMAC-SHA256.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "result/takeoff_json.hpp"

namespace tessary {

std::string signJwt(const Json& claims, const std::string& secret);
// The claims of a token whose header names HS256, whose signature matches and whose `exp`
// lies after `nowSeconds`; nothing otherwise.
std::optional<Json> verifyJwt(const std::string& token, const std::string& secret,
                              std::int64_t nowSeconds);

std::string base64UrlEncode(const std::string& bytes);
std::optional<std::string> base64UrlDecode(const std::string& text);

} // namespace tessary
