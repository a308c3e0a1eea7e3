// A uniquely named file in the system's temporary folder, removed when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::schedule {

class TempFile {
public:
    // Creates an empty file named "{stem}-XXXXXX" with a unique suffix; throws when it cannot.
    explicit TempFile(std::string_view stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    // The whole file as it is now; throws when it cannot be read.
    std::vector<std::uint8_t> read() const;

private:
    std::string path_;
};

} // namespace tessary::schedule
