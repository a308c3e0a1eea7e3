#include "app/folders/deliverables_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary {

namespace fs = std::filesystem;

namespace {

std::runtime_error cannotWrite(const fs::path& folder) {
    return std::runtime_error("Could not write the deliverables to " + folder.string() + ".");
}

std::optional<int> versionNumber(const std::string& name) {
    if (name.size() < 2 || name[0] != 'v' || name[1] == '0') return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return n;
}

// Makes `folder` and its missing parents; returns the folders made, deepest first.
std::vector<fs::path> makeFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::vector<fs::path> made;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec) || ec) {
            for (auto m = made.rbegin(); m != made.rend(); ++m)
                fs::remove(*m, ec);
            throw cannotWrite(folder);
        }
        made.push_back(*it);
    }
    if (!fs::is_directory(folder, ec)) throw cannotWrite(folder);
    return {made.rbegin(), made.rend()};
}

void removeAll(const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
    std::error_code ec;
    for (const fs::path& f : files)
        fs::remove(f, ec);
    for (const fs::path& d : folders)
        fs::remove(d, ec);
}

bool writeBytes(const fs::path& path, const Deliverable& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const bool whole = bytes.writeTo([&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(out);
    });
    out.flush();
    return whole && static_cast<bool>(out);
}

void writeInto(const fs::path& folder, const DeliverableBytes& files,
               const std::vector<fs::path>& madeFolders) {
    std::vector<fs::path> partials;
    for (const auto& [name, bytes] : files) {
        fs::path partial = folder / ("." + name + ".partial");
        partials.push_back(partial);
        if (!writeBytes(partial, bytes)) {
            removeAll(partials, madeFolders);
            throw cannotWrite(folder);
        }
    }
    std::vector<fs::path> placed;
    std::size_t i = 0;
    for (const auto& entry : files) {
        std::error_code ec;
        fs::path final = folder / entry.first;
        fs::rename(partials[i++], final, ec);
        if (ec) {
            placed.insert(placed.end(), partials.begin(), partials.end());
            removeAll(placed, madeFolders);
            throw cannotWrite(folder);
        }
        placed.push_back(final);
    }
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

} // namespace

fs::path documentsFolderFrom(const fs::path& home, std::optional<std::string_view> userDirs) {
    const fs::path fallback = home / "Documents";
    if (!userDirs) return fallback;
    std::istringstream lines{std::string(*userDirs)};
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t close = line.find('"', key.size());
        if (close == std::string::npos) return fallback;
        std::string value = line.substr(key.size(), close - key.size());
        if (value.rfind("$HOME", 0) == 0) {
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            // "$HOME/" alone means the folder is switched off.
            return rest.empty() ? fallback : home / rest;
        }
        return value.size() > 1 && value.front() == '/' ? fs::path(value) : fallback;
    }
    return fallback;
}

fs::path deliverablesRoot() {
    const fs::path home = homeFolder();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome && *configHome ? fs::path(configHome) : home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::optional<std::string> text;
    if (in) text = std::string(std::istreambuf_iterator<char>(in), {});
    return documentsFolderFrom(home, text) / "Tessary";
}

int highestVersion(const fs::path& folder) {
    int highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto n = versionNumber(it->path().filename().string()); n && it->is_directory(ec))
            highest = std::max(highest, *n);
    }
    return highest;
}

void writeFolder(const fs::path& folder, const DeliverableBytes& files) {
    const std::vector<fs::path> made = makeFolders(folder);
    writeInto(folder, files, made);
}

fs::path writeVersionFolder(const fs::path& setFolder, int wanted, const DeliverableBytes& files) {
    std::vector<fs::path> made = makeFolders(setFolder);
    // create_directory fails on a folder that exists, so two runs never share one version and
    // no file of another run is ever replaced.
    const auto claim = [&](int n) {
        const fs::path folder = setFolder / ("v" + std::to_string(n));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) {
            made.insert(made.begin(), folder);
            writeInto(folder, files, made);
            return std::optional<fs::path>(folder);
        }
        if (ec && ec != std::errc::file_exists) {
            removeAll({}, made);
            throw cannotWrite(setFolder);
        }
        return std::optional<fs::path>();
    };
    if (wanted > 0)
        if (auto folder = claim(wanted)) return *folder;
    for (int n = std::max(highestVersion(setFolder), wanted) + 1;; ++n)
        if (auto folder = claim(n)) return *folder;
}

fs::path writeNextVersionFolder(const fs::path& setFolder, const DeliverableBytes& files) {
    return writeVersionFolder(setFolder, 0, files);
}

} // namespace tessary
