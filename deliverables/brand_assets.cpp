#include "deliverables/brand_assets.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <variant>

namespace tessary {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "assets/brand";
constexpr const char* kSans = "Geist-Regular.ttf";
constexpr const char* kSansBold = "Geist-SemiBold.ttf";
constexpr const char* kSerif = "Newsreader-Regular.woff";
constexpr const char* kSerifMedium = "Newsreader-Medium.woff";
constexpr const char* kMark = "tessary-mark-256.png";

// The nearest assets/brand/ folder holding the first font, from the program's own folder upward.
fs::path findBrandFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error(
            "The brand assets could not be found: the program's own location is unknown.");
    for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / kFolder;
        if (fs::is_regular_file(candidate / kSans, ec)) return candidate;
        if (dir == dir.root_path()) break;
    }
    throw std::runtime_error(std::string("The brand font ") + kSans + " is missing: no " + kFolder +
                             " folder was found beside the program or above it.");
}

std::string readAsset(const fs::path& folder, const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("The brand asset ") + name + " is missing from " +
                                 folder.string() + ".");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || bytes.empty())
        throw std::runtime_error(std::string("The brand asset ") + name + " could not be read.");
    return bytes;
}

std::variant<BrandAssets, std::string> loadOnce() {
    try {
        const fs::path folder = findBrandFolder();
        return BrandAssets{readAsset(folder, kSans), readAsset(folder, kSansBold),
                           readAsset(folder, kSerif), readAsset(folder, kSerifMedium),
                           readAsset(folder, kMark)};
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

} // namespace

const BrandAssets& loadBrandAssets() {
    static const std::variant<BrandAssets, std::string> loaded = loadOnce();
    if (const auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
    return std::get<BrandAssets>(loaded);
}

} // namespace tessary
