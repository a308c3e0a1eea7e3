// Files of the store that are either whole under their name or not there at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "app/store/byte_sink.hpp"

namespace tessary {

// Writes the bytes to `target`: first into a temporary file beside it (".….partial"), flushed
// to the disk, then renamed into place and the rename itself flushed, so a file under that
// name is always whole and survives a crash or a power cut. Throws StoreError naming
// `storeFolder`; nothing is left behind on failure.
void writeWholeFile(const std::filesystem::path& target, const unsigned char* data, std::size_t size,
                    const std::filesystem::path& storeFolder);

// The same with the bytes handed over piece by piece by `write` into the sink it is given;
// `write` returns false when it could not hand them all over.
void writeWholeFile(const std::filesystem::path& target,
                    const std::function<bool(const ByteSink&)>& write,
                    const std::filesystem::path& storeFolder);

// Whether a name is one `writeWholeFile` gives its temporary files.
bool isPartialFileName(const std::string& name);

} // namespace tessary
