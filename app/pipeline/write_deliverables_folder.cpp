#include "app/pipeline/write_deliverables_folder.hpp"

#include <stdexcept>

#include "app/folders/deliverables_folder.hpp"
#include "app/folders/folder_name.hpp"

namespace tessary {

std::optional<std::filesystem::path> writeDeliverablesFolder(const std::filesystem::path& root,
                                                             const std::string& planSetName, int n,
                                                             const DeliverableBytes& files) {
    const std::filesystem::path folder = root / folderNameFor(planSetName) / ("v" + std::to_string(n));
    try {
        writeFolder(folder, files);
        return folder;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace tessary
