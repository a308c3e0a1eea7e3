// The overlay viewer's and the walk's routes: a stored version's overlay pages, the tiles of a
// page at a scale and a whole page at a scale, drawn by MuPDF from the overlay kept open in the
// tile cache.
#include <cmath>
#include <regex>
#include <variant>

#include "app/service/engine_routes.hpp"
#include "pdf/document.hpp"

namespace tessary {

namespace {

constexpr int kTileSize = 512;
// The largest side of a whole page drawn at once; graphics cards take textures this large.
constexpr long long kLargestImageSide = 4096;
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

// A PNG of part of page `page` (from 1) of a stored overlay drawn at `scale`: the browser's own
// copy when it holds this one (304), the cache's, or drawn from the opened overlay (and kept
// for the next request). `region` names the pixels of the page's raster, or refuses.
HttpResponse EngineRoutes::overlayPng(const SignedInUser& who, const HttpRequest& request, const std::string& planSetId,
                                      int n, int page, double scale, const std::string& imageName,
                                      const PageRegion& region) const {
    if (store_.accountOfPlanSet(planSetId) != who.accountId) return sentenceResponse(404, "There is no such overlay.");
    const std::string fileKeyText = fileKey(planSetId, n, "Overlay.pdf");
    const auto sha256 = store_.fileSha256(fileKeyText);
    if (!sha256) return sentenceResponse(404, "This version has no overlay.");

    const std::string imageKey = *sha256 + "-" + imageName;
    const std::string etag = "\"" + imageKey + "\"";
    HttpResponse response;
    response.headers["ETag"] = etag;
    response.headers["Cache-Control"] = kTileCaching;
    if (request.header("if-none-match").find(etag) != std::string::npos) {
        // Only an image this route drew has that tag, so the page and the image exist.
        response.status = 304;
        response.contentType.clear();
        return response;
    }
    if (TilePng kept = tiles_.tile(imageKey)) {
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
    const std::variant<PixelRect, HttpResponse> wanted = region(overlay->pageSize(page - 1));
    if (const auto* refused = std::get_if<HttpResponse>(&wanted)) return *refused;
    const PixelRect& rect = std::get<PixelRect>(wanted);
    try {
        auto png = std::make_shared<const std::string>(overlay->tilePng(page - 1, scale, rect.x, rect.y, rect.width, rect.height));
        tiles_.keepTile(imageKey, png);
        response.contentType = "image/png";
        response.body = *png;
        return response;
    } catch (const pdf::PdfError&) {
        return sentenceResponse(422, "Page " + std::to_string(page) + " of the overlay could not be drawn.");
    }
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
    const std::string name = std::to_string(page) + "-" + scaleText + "-" + std::to_string(col) + "_" + std::to_string(row);
    return overlayPng(who, request, key.planSetId, key.n, page, scale, name,
                      [&](const pdf::DisplayedSize& size) -> std::variant<PixelRect, HttpResponse> {
                          const long long pageWidth = static_cast<long long>(std::floor(size.width * scale));
                          const long long pageHeight = static_cast<long long>(std::floor(size.height * scale));
                          const long long x = static_cast<long long>(col) * kTileSize;
                          const long long y = static_cast<long long>(row) * kTileSize;
                          if (x >= pageWidth || y >= pageHeight)
                              return sentenceResponse(404, "There is no such tile on page " + std::to_string(page) + ".");
                          return PixelRect{static_cast<int>(x), static_cast<int>(y),
                                           static_cast<int>(std::min<long long>(kTileSize, pageWidth - x)),
                                           static_cast<int>(std::min<long long>(kTileSize, pageHeight - y))};
                      });
}

HttpResponse EngineRoutes::pageImage(const SignedInUser& who, const HttpRequest& request) const {
    static const std::regex kImage("^/engine/page-images/([0-9A-Za-z_-]+)/v([1-9][0-9]{0,8})/([0-9]{1,6})/"
                                   "([0-9]{1,3}(?:\\.[0-9]{1,6})?)\\.png$");
    std::smatch parts;
    if (!std::regex_match(request.path, parts, kImage)) return sentenceResponse(404, "There is no such page.");
    const OverlayKey key = overlayKey(parts[1], parts[2]);
    const int page = std::stoi(parts[3].str());
    const std::string scaleText = parts[4].str();
    const double scale = std::stod(scaleText);
    if (scale < kSmallestScale || scale > kLargestScale)
        return sentenceResponse(400, "The scale must be between 0.05 and 32 pixels per point.");
    return overlayPng(who, request, key.planSetId, key.n, page, scale, std::to_string(page) + "-" + scaleText + "-whole",
                      [&](const pdf::DisplayedSize& size) -> std::variant<PixelRect, HttpResponse> {
                          const long long width = static_cast<long long>(std::ceil(size.width * scale));
                          const long long height = static_cast<long long>(std::ceil(size.height * scale));
                          // A scale chosen to make the larger side exactly the largest may come out a
                          // pixel over.
                          if (std::max(width, height) > kLargestImageSide + 1)
                              return sentenceResponse(400, "The page would be larger than 4096 pixels at that scale.");
                          return PixelRect{0, 0, static_cast<int>(std::min(width, kLargestImageSide)),
                                           static_cast<int>(std::min(height, kLargestImageSide))};
                      });
}

} // namespace tessary
