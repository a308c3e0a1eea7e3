#include "site_file.hpp"

#include <fstream>
#include <stdexcept>

#include "site/model/site_model_json.hpp"
#include "site/model/site_step.hpp"

namespace tessary::cli {

void writeSiteFile(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                   const Analysis& analysis, const std::string& path) {
    auto document = pdf::Document::open(bytes);
    std::optional<SiteModel> site = buildSite(*document, analysis.pages, analysis.result);
    const std::string text = (site ? Json(*site) : Json(nullptr)).dump() + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw std::runtime_error("Could not write " + path + ".");
}

} // namespace tessary::cli
