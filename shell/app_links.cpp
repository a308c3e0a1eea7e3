#include "app_links.hpp"

#include <algorithm>
#include <cctype>

namespace tessary::shell {

namespace {

constexpr std::string_view kScheme = "tessary";

bool isC0OrSpace(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// The link as a URL parser reads it: C0 controls and spaces trimmed at both ends, tabs and
// line breaks inside removed.
std::string cleaned(std::string_view link) {
    while (!link.empty() && isC0OrSpace(link.front()))
        link.remove_prefix(1);
    while (!link.empty() && isC0OrSpace(link.back()))
        link.remove_suffix(1);
    std::string text;
    for (char c : link)
        if (c != '\t' && c != '\n' && c != '\r') text += c;
    return text;
}

std::optional<std::string> schemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return std::nullopt;
        scheme += static_cast<char>(std::tolower(u));
    }
    return scheme;
}

// A host may not hold these (the URL standard's forbidden host code points that can reach here).
bool forbiddenInHost(char c) {
    return isC0OrSpace(c) || std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) == 0x7f;
}

// The host of an authority "userinfo@host:port"; nothing when it does not parse.
std::optional<std::string> hostOf(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        authority = authority.substr(0, colon);
    }
    if (std::any_of(authority.begin(), authority.end(), forbiddenInHost)) return std::nullopt;
    return std::string(authority);
}

// The query as a URL keeps it: controls, space, quote, angle brackets and non-ASCII bytes
// percent-encoded.
std::string encodedQuery(std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : query) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '<' || c == '>') {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<std::string> appAddressForLink(std::string_view base, std::string_view link) {
    const std::string url = cleaned(link);
    const std::optional<std::string> scheme = schemeOf(url);
    if (!scheme || *scheme != kScheme) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(scheme->size() + 1);
    rest = rest.substr(0, rest.find('#'));
    std::optional<std::string_view> query;
    if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    std::string host;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::optional<std::string> parsed = hostOf(rest.substr(0, rest.find('/')));
        if (!parsed) return std::nullopt;
        host = *parsed;
    }
    if (host != "welcome") return std::string(base) + "/";
    return std::string(base) + "/welcome" + (query ? "?" + encodedQuery(*query) : "");
}

std::vector<std::string> linksAmong(const std::vector<std::string>& arguments) {
    std::vector<std::string> links;
    for (const std::string& argument : arguments)
        if (schemeOf(argument) == std::optional<std::string>(kScheme)) links.push_back(argument);
    return links;
}

} // namespace tessary::shell
