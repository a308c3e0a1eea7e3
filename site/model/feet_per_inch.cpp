// feetPerInch: the drawing scale a title block states, as feet per inch of sheet.
#include <cstdlib>
#include <string>

#include "site/model/site_steps.hpp"

namespace tessary {

std::optional<double> feetPerInch(std::string_view scale) {
    static const Regex pattern(
        R"((\d+(?:\.\d+)?)\s*(?:"|''|IN\.?)\s*=\s*(\d+(?:\.\d+)?)\s*(?:'|FT))", "i");
    auto match = pattern.search(scale);
    if (!match) return std::nullopt;
    double inches = std::strtod(std::string(match->group(1)).c_str(), nullptr);
    double feet = std::strtod(std::string(match->group(2)).c_str(), nullptr);
    if (inches == 0) return std::nullopt;
    return feet / inches;
}

} // namespace tessary
