/*
 * Finds the brand folder, reads its fonts and mark whole into strings, and keeps the outcome for
 * the life of the process. That outcome is either the filled set or the text of the error, held in
 * one static variant, so later calls repeat the first result without reading the disk.
 */
#include "deliverables/brand_assets.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "common/program_files.hpp"

namespace tessary {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "assets/brand";
constexpr const char* kSans = "Geist-Regular.ttf";
constexpr const char* kSansBold = "Geist-SemiBold.ttf";
constexpr const char* kSerif = "Newsreader-Regular.woff";
constexpr const char* kSerifMedium = "Newsreader-Medium.woff";
constexpr const char* kMark = "tessary-mark-256.png";

// The assets/brand/ folder holding the first font, found where the program's own files are.
fs::path findBrandFolder() {
    // The folder is recognised by this one font; the other assets are then read from the same
    // folder.
    if (const std::optional<fs::path> font = programFile(fs::path(kFolder) / kSans)) return font->parent_path();
    throw std::runtime_error(std::string("The brand font ") + kSans + " is missing: no " + kFolder +
                             " folder was found beside the program or above it.");
}

std::string readAsset(const fs::path& folder, const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("The brand asset ") + name + " is missing from " +
                                 folder.string() + ".");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file opens without an error, so emptiness is tested separately.
    if (in.bad() || bytes.empty())
        throw std::runtime_error(std::string("The brand asset ") + name + " could not be read.");
    return bytes;
}

std::variant<BrandAssets, std::string> loadOnce() {
    try {
        const fs::path folder = findBrandFolder();
        // The values follow the member order of BrandAssets; all are strings, so a swapped pair
        // would still compile.
        return BrandAssets{readAsset(folder, kSans), readAsset(folder, kSansBold),
                           readAsset(folder, kSerif), readAsset(folder, kSerifMedium),
                           readAsset(folder, kMark)};
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

} // namespace

const BrandAssets& loadBrandAssets() {
    // loadOnce returns the error text instead of throwing, because an exception leaving this
    // initialiser would leave the static unset and make the next call load again.
    static const std::variant<BrandAssets, std::string> loaded = loadOnce();
    if (const auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
    return std::get<BrandAssets>(loaded);
}

} // namespace tessary
