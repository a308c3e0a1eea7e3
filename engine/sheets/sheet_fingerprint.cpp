// A sheet's fingerprint: a digest of the texts of its lines, independent of the order they
// were read in, so a later version of the set can tell whether the sheet's words changed.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "sheets/sheet_index.hpp"

namespace tessary {

namespace {

// FNV-1a, 64 bits: a change detector, not a security measure.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

void mix(std::uint64_t& hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= kFnvPrime;
    }
}

} // namespace

std::optional<std::string> sheetFingerprint(const PageModel& page) {
    if (page.kind == "raster" || page.lines.empty()) return std::nullopt;
    std::vector<std::string_view> texts;
    texts.reserve(page.lines.size());
    for (const TextLine& line : page.lines)
        texts.push_back(line.text);
    std::sort(texts.begin(), texts.end());
    std::uint64_t hash = kFnvOffset;
    for (std::string_view text : texts) {
        mix(hash, text);
        mix(hash, std::string_view("\n", 1));
    }
    return fmt::format("{:016x}", hash);
}

} // namespace tessary
