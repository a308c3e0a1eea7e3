/*
 * Gives nullopt for JSON that fails to parse or to convert to a result; other exceptions pass
 * through.
 */
#include "takeoff_input.hpp"

#include "result/takeoff_json.hpp"

namespace tessary::fuzz {

std::optional<TakeoffResult> takeoffFromBytes(const std::uint8_t* data, std::size_t size) {
    try {
        return Json::parse(data, data + size).get<TakeoffResult>();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

} // namespace tessary::fuzz
