#include "app/pipeline/run_scratch.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace tessary {

std::shared_ptr<const RunScratch> RunScratch::make() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "tessary-run-XXXXXX").string();
    // mkdtemp makes the folder readable by this user alone.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("The run could not start: no room for its working files.");
    return std::shared_ptr<const RunScratch>(new RunScratch(pattern));
}

RunScratch::~RunScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

} // namespace tessary
