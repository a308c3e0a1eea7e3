// Where the store writes what it reads out piece by piece; false when the reader has gone.
#pragma once

#include <functional>
#include <string_view>

namespace tessary {

using ByteSink = std::function<bool(std::string_view)>;

} // namespace tessary
