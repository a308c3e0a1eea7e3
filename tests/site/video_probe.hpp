// Looks at an MP4 the way a player sees it: its top-level boxes, and what ffprobe reports
// about its stream, packets and frames.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary::testing {

inline bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string runCapture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 65536> chunk{};
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get())) out.append(chunk.data(), n);
    return out;
}

// A file in the temporary folder, removed when this object goes.
class TempFile {
public:
    TempFile(const std::string& suffix, const std::vector<std::uint8_t>& bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("tessary-XXXXXX" + suffix)).string();
        const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd < 0) throw std::runtime_error("cannot create a temporary file");
        close(fd);
        path_ = pattern;
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Types of the top-level boxes in file order ("ftyp", "moov", "free", "mdat" …).
inline std::vector<std::string> topLevelBoxes(const std::vector<std::uint8_t>& mp4) {
    std::vector<std::string> types;
    std::size_t at = 0;
    while (at + 8 <= mp4.size()) {
        std::uint64_t size = (std::uint64_t(mp4[at]) << 24) | (std::uint64_t(mp4[at + 1]) << 16) |
                             (std::uint64_t(mp4[at + 2]) << 8) | std::uint64_t(mp4[at + 3]);
        types.emplace_back(reinterpret_cast<const char*>(&mp4[at + 4]), 4);
        if (size == 1 && at + 16 <= mp4.size()) {
            size = 0;
            for (int k = 0; k < 8; ++k) size = (size << 8) | mp4[at + 8 + k];
        }
        if (size < 8) break;
        at += size;
    }
    return types;
}

// ffprobe's JSON for the file: the stream, the format and every packet.
inline nlohmann::json probe(const std::filesystem::path& file) {
    const std::string out = runCapture(
        "ffprobe -v error -select_streams v:0 -show_streams -show_format -show_packets "
        "-of json '" + file.string() + "'");
    return nlohmann::json::parse(out);
}

} // namespace tessary::testing
