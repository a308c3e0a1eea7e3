// The overlay viewer's routes: a stored version's overlay pages and the tiles of a page at a
// scale, drawn by MuPDF from the overlay kept open in the tile cache.
#include <cmath>
#include <regex>

#include "app/service/engine_routes.hpp"
#include "pdf/document.hpp"

namespace tessary {

namespace {

constexpr int kTileSize = 512;
constexpr double kSmallestScale = 0.05;
constexpr double kLargestScale = 32;
// Stored versions never change, so a browser may keep a tile as long as it likes; a day keeps
// its cache from growing without end.
constexpr const char* kTileCaching = "private, max-age=86400, immutable";

struct OverlayKey {
    std::string planSetId;
    int n = 0;
};

// `{plan-set id}/v{n}` of a path whose digits were checked by the route's pattern.
OverlayKey overlayKey(const std::ssub_match& id, const std::ssub_match& n) {
    return {id.str(), std::stoi(n.str())};
}

// The overlay stored under `key` with digest `sha256`, from the cache or opened. Throws
// PdfError when its bytes are no readable PDF or are gone.
std::shared_ptr<const pdf::TileDocument> openOverlay(const LocalStore& store, TileCache& cache,
                                                     const std::string& sha256, const std::string& key) {
    return cache.overlay(sha256, [&] {
        auto bytes = store.mapFile(key);
        if (!bytes) throw pdf::PdfError("The overlay is gone.");
        return *bytes;
    });
}

} // namespace

HttpResponse EngineRoutes::pages(const SignedInUser& who, const std::string& path) const {
    static const std::regex kPages("^/engine/pages/([0-9A-Za-z_-]+)/v([1-9][0-9]{0,8})$");
    std::smatch parts;
    if (!std::regex_match(path, parts, kPages)) return sentenceResponse(404, "There is no such overlay.");
    const OverlayKey key = overlayKey(parts[1], parts[2]);
    if (store_.accountOfPlanSet(key.planSetId) != who.accountId)
        return sentenceResponse(404, "There is no such overlay.");
    const std::string fileKeyText = fileKey(key.planSetId, key.n, "Overlay.pdf");
    const auto sha256 = store_.fileSha256(fileKeyText);
    if (!sha256) return sentenceResponse(404, "This version has no overlay.");
    std::shared_ptr<const pdf::TileDocument> overlay;
    try {
        overlay = openOverlay(store_, tiles_, *sha256, fileKeyText);
    } catch (const pdf::PdfError&) {
        return sentenceResponse(422, "The overlay of this version could not be read.");
    }
    Json sizes = Json::array();
    for (int index = 0; index < overlay->pageCount(); ++index) {
        const pdf::DisplayedSize size = overlay->pageSize(index);
        sizes.push_back({{"width", size.width}, {"height", size.height}});
    }
    HttpResponse response;
    response.body = Json({{"tileSize", kTileSize},
                          {"minScale", kSmallestScale},
                          {"maxScale", kLargestScale},
                          {"pages", sizes}})
                        .dump();
    return response;
}

HttpResponse EngineRoutes::tile(const SignedInUser& who, const HttpRequest& request) const {
    static const std::regex kTile(
        "^/engine/tiles/([0-9A-Za-z_-]+)/v([1-9][0-9]{0,8})/([0-9]{1,6})/([0-9]{1,3}(?:\\.[0-9]{1,6})?)/"
        "([0-9]{1,6})_([0-9]{1,6})\\.png$");
    std::smatch parts;
    if (!std::regex_match(request.path, parts, kTile)) return sentenceResponse(404, "There is no such tile.");
    const OverlayKey key = overlayKey(parts[1], parts[2]);
    const int page = std::stoi(parts[3].str());
    const std::string scaleText = parts[4].str();
    const double scale = std::stod(scaleText);
    const int col = std::stoi(parts[5].str());
    const int row = std::stoi(parts[6].str());
    if (scale < kSmallestScale || scale > kLargestScale)
        return sentenceResponse(400, "The scale must be between 0.05 and 32 pixels per point.");
    if (store_.accountOfPlanSet(key.planSetId) != who.accountId)
        return sentenceResponse(404, "There is no such overlay.");
    const std::string fileKeyText = fileKey(key.planSetId, key.n, "Overlay.pdf");
    const auto sha256 = store_.fileSha256(fileKeyText);
    if (!sha256) return sentenceResponse(404, "This version has no overlay.");

    const std::string tileKey = *sha256 + "-" + std::to_string(page) + "-" + scaleText + "-" +
                                std::to_string(col) + "_" + std::to_string(row);
    const std::string etag = "\"" + tileKey + "\"";
    HttpResponse response;
    response.headers["ETag"] = etag;
    response.headers["Cache-Control"] = kTileCaching;
    if (request.header("if-none-match").find(etag) != std::string::npos) {
        // Only a tile this route drew has that tag, so the page and the tile exist.
        response.status = 304;
        response.contentType.clear();
        return response;
    }
    if (TilePng kept = tiles_.tile(tileKey)) {
        response.contentType = "image/png";
        response.body = *kept;
        return response;
    }

    std::shared_ptr<const pdf::TileDocument> overlay;
    try {
        overlay = openOverlay(store_, tiles_, *sha256, fileKeyText);
    } catch (const pdf::PdfError&) {
        return sentenceResponse(422, "The overlay of this version could not be read.");
    }
    if (page < 1 || page > overlay->pageCount())
        return sentenceResponse(404, "The overlay has no page " + std::to_string(page) + ".");
    const pdf::DisplayedSize size = overlay->pageSize(page - 1);
    const long long pageWidth = static_cast<long long>(std::floor(size.width * scale));
    const long long pageHeight = static_cast<long long>(std::floor(size.height * scale));
    const long long x = static_cast<long long>(col) * kTileSize;
    const long long y = static_cast<long long>(row) * kTileSize;
    if (x >= pageWidth || y >= pageHeight)
        return sentenceResponse(404, "There is no such tile on page " + std::to_string(page) + ".");
    try {
        auto png = std::make_shared<const std::string>(overlay->tilePng(
            page - 1, scale, static_cast<int>(x), static_cast<int>(y),
            static_cast<int>(std::min<long long>(kTileSize, pageWidth - x)),
            static_cast<int>(std::min<long long>(kTileSize, pageHeight - y))));
        tiles_.keepTile(tileKey, png);
        response.contentType = "image/png";
        response.body = *png;
        return response;
    } catch (const pdf::PdfError&) {
        return sentenceResponse(422, "Page " + std::to_string(page) + " of the overlay could not be drawn.");
    }
}

} // namespace tessary
