// The overlay viewer's routes of `tessary serve` over real HTTP: tiles that match the whole
// page's raster, browser caching, bad requests, other accounts; and the tile cache's bound.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "app/fixtures/store_fixture.hpp"
#include "app/pipeline/sha256.hpp"
#include "app/service/tile_cache.hpp"
#include "pdf/render_page.hpp"
#include "pdf_builder.hpp"
#include "serve_process.hpp"

using namespace tessary;
using namespace tessary::testing;

namespace {

// Two pages with text, strokes and fills everywhere: a letter page and a rotated 34 × 22 in
// sheet, so that tiles at every position and at the edges have something to show.
FileBytes overlayFixture() {
    planset::PdfBuilder builder;
    for (const planset::PageSetup setup : {planset::PageSetup{612, 792, 0}, planset::PageSetup{2448, 1584, 90}}) {
        planset::PageBuilder& page = builder.addPage(setup);
        for (double y = 20; y < setup.height; y += 61) {
            page.text(15, y, 9, "A-101 DOOR 3'-0\" x 7'-0\" HM FRAME SEE SCHEDULE");
            page.strokeColor({0.8, 0.1, 0.1});
            page.line({0, y - 4}, {setup.width, y + 30});
        }
        for (double x = 40; x < setup.width; x += 97) {
            page.fillColor({0.1, 0.3, 0.9});
            page.circle({x, setup.height / 2}, 17, true);
            page.rect(x - 20, 30, 33, setup.height - 60, false, true);
        }
    }
    return std::make_shared<const std::vector<unsigned char>>(builder.build());
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra; // rows of 4 bytes a pixel, like pdf::PageRaster
};

Pixels decodePng(const std::string& png) {
    struct Reader {
        const std::string* bytes;
        std::size_t at = 0;
    } reader{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Pixels pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < pixels.height; ++y)
            pixels.bgra.insert(pixels.bgra.end(), data + y * stride, data + y * stride + pixels.width * 4);
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// How far the tile's colours are from the same pixels of the page: the largest and the mean
// difference of a colour channel. Both rasters come from MuPDF's draw device, onto pixmaps of
// different layouts, so anti-aliased edges may differ by a few levels; a tile one pixel off
// differs by hundreds at every edge.
std::pair<int, double> difference(const Pixels& tile, const pdf::PageRaster& page, int x0, int y0) {
    int largest = 0;
    double sum = 0;
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int a = tile.bgra[static_cast<std::size_t>((y * tile.width + x) * 4 + c)];
                const int b = page.bgra[static_cast<std::size_t>(((y0 + y) * page.width + x0 + x) * 4 + c)];
                largest = std::max(largest, std::abs(a - b));
                sum += std::abs(a - b);
            }
    return {largest, sum / (3.0 * tile.width * tile.height)};
}

class ServeTiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::tie(token_, account_) = service_.signIn("a@example.com");
        const auto [tokenB, accountB] = service_.signIn("b@example.com");
        const LocalStore store(dir_.path());
        // set-a: a real overlay; set-corrupt: an overlay that is no PDF; set-none: a version
        // whose overlay was never stored; set-b: another account's.
        const std::vector<std::tuple<std::string, std::string, FileBytes>> sets = {
            {"set-a", account_, overlay_},
            {"set-corrupt", account_, std::make_shared<const std::vector<unsigned char>>(3000, 'x')},
            {"set-none", account_, nullptr},
            {"set-b", accountB, overlay_}};
        for (const auto& [id, account, overlay] : sets) {
            StoredPlanSet set = planSet(id, account, "2026-12-14T07:00:00.000Z");
            DeliverableBytes files = deliverables(id);
            if (overlay) {
                files["Overlay.pdf"] = overlay;
                store.putFile(fileKey(id, 1, "Overlay.pdf"), overlay);
            }
            set.versions.push_back(version(1, 2, files));
            store.putPlanSet(set);
        }
    }
    httplib::Result get(const std::string& path, httplib::Headers headers = {}) const {
        headers.emplace("Authorization", "Bearer " + token_);
        return client_.Get(path, headers);
    }

    TempFolder dir_;
    Service service_{dir_.path()};
    mutable httplib::Client client_ = service_.client();
    FileBytes overlay_ = overlayFixture();
    std::string token_, account_;
};

} // namespace

TEST_F(ServeTiles, PagesGiveTheOverlaySizesAsDisplayed) {
    const auto pages = get("/engine/pages/set-a/v1");
    ASSERT_EQ(pages->status, 200);
    const Json answer = Json::parse(pages->body);
    EXPECT_EQ(answer["tileSize"], 512);
    ASSERT_EQ(answer["pages"].size(), 2u);
    EXPECT_EQ(answer["pages"][0], Json({{"width", 612.0}, {"height", 792.0}}));
    EXPECT_EQ(answer["pages"][1], Json({{"width", 1584.0}, {"height", 2448.0}}));
    EXPECT_EQ(get("/engine/pages/set-b/v1")->status, 404);
    EXPECT_EQ(get("/engine/pages/set-none/v1")->status, 404);
    EXPECT_EQ(get("/engine/pages/set-corrupt/v1")->status, 422);
}

TEST_F(ServeTiles, EveryTileHoldsThePixelsOfTheWholePageRaster) {
    const auto renderer = pdf::PageRenderer::open(overlay_);
    for (const auto& [page, scale] : {std::pair{1, 1.5}, std::pair{2, 0.3}, std::pair{2, 2.75}}) {
        const pdf::DisplayedSize size = renderer->pageSize(page - 1);
        const int width = static_cast<int>(std::floor(size.width * scale));
        const int height = static_cast<int>(std::floor(size.height * scale));
        const pdf::PageRaster whole = renderer->render(page - 1, {0, 0, size.width, size.height}, scale, width, height);
        std::ostringstream scaleText;
        scaleText << scale;
        for (int row = 0; row * 512 < height; ++row)
            for (int col = 0; col * 512 < width; ++col) {
                const std::string path = "/engine/tiles/set-a/v1/" + std::to_string(page) + "/" + scaleText.str() +
                                         "/" + std::to_string(col) + "_" + std::to_string(row) + ".png";
                const auto answer = get(path);
                ASSERT_EQ(answer->status, 200) << path << " " << answer->body;
                EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
                const Pixels tile = decodePng(answer->body);
                ASSERT_EQ(tile.width, std::min(512, width - col * 512)) << path;
                ASSERT_EQ(tile.height, std::min(512, height - row * 512)) << path;
                const auto [largest, mean] = difference(tile, whole, col * 512, row * 512);
                EXPECT_LE(largest, 32) << path;
                EXPECT_LT(mean, 0.5) << path;
            }
    }
}

TEST_F(ServeTiles, AWholePageImageHoldsThePageRasterAtItsRoundedUpSize) {
    const auto renderer = pdf::PageRenderer::open(overlay_);
    // The rotated sheet at the scale that makes its larger side 4096 pixels, as the walk's drape asks.
    const pdf::DisplayedSize size = renderer->pageSize(1);
    const double scale = std::min(3.2, 4096 / std::max(size.width, size.height));
    std::ostringstream scaleText;
    scaleText.precision(6);
    scaleText << std::fixed << scale;
    for (const auto& [page, text] : {std::pair{1, std::string("0.35")}, std::pair{2, scaleText.str()}}) {
        const double s = std::stod(text);
        const pdf::DisplayedSize pageSize = renderer->pageSize(page - 1);
        const int width = std::min(4096, static_cast<int>(std::ceil(pageSize.width * s)));
        const int height = std::min(4096, static_cast<int>(std::ceil(pageSize.height * s)));
        const auto answer = get("/engine/page-images/set-a/v1/" + std::to_string(page) + "/" + text + ".png");
        ASSERT_EQ(answer->status, 200) << answer->body;
        const Pixels image = decodePng(answer->body);
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        const pdf::PageRaster whole = renderer->render(page - 1, {0, 0, pageSize.width, pageSize.height}, s, width, height);
        const auto [largest, mean] = difference(image, whole, 0, 0);
        EXPECT_LE(largest, 32);
        EXPECT_LT(mean, 0.5);
    }
    const auto first = get("/engine/page-images/set-a/v1/1/0.35.png");
    const auto again = get("/engine/page-images/set-a/v1/1/0.35.png", {{"If-None-Match", first->get_header_value("ETag")}});
    EXPECT_EQ(again->status, 304);
}

TEST_F(ServeTiles, BrowsersKeepTilesByTheirTag) {
    const auto first = get("/engine/tiles/set-a/v1/1/1.5/0_0.png");
    ASSERT_EQ(first->status, 200);
    const std::string etag = first->get_header_value("ETag");
    EXPECT_NE(etag.find(sha256Hex({reinterpret_cast<const char*>(overlay_->data()), overlay_->size()})), std::string::npos);
    EXPECT_NE(first->get_header_value("Cache-Control").find("immutable"), std::string::npos);
    EXPECT_NE(first->get_header_value("Cache-Control").find("private"), std::string::npos);

    const auto again = get("/engine/tiles/set-a/v1/1/1.5/0_0.png", {{"If-None-Match", etag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    const auto other = get("/engine/tiles/set-a/v1/1/1.5/1_0.png", {{"If-None-Match", etag}});
    EXPECT_EQ(other->status, 200) << "another tile's tag does not match";
    EXPECT_NE(other->get_header_value("ETag"), etag);
}

TEST_F(ServeTiles, BadRequestsGetOneSentenceAndTheServiceKeepsServing) {
    const struct {
        const char* path;
        int status;
    } cases[] = {
        {"/engine/tiles/set-a/v1/0/1/0_0.png", 404},        // pages count from 1
        {"/engine/tiles/set-a/v1/3/1/0_0.png", 404},        // past the last page
        {"/engine/tiles/set-a/v1/1/0.01/0_0.png", 400},     // scale too small
        {"/engine/tiles/set-a/v1/1/40/0_0.png", 400},       // scale too large
        {"/engine/tiles/set-a/v1/1/abc/0_0.png", 404},      // no number
        {"/engine/tiles/set-a/v1/1/-1/0_0.png", 404},       // no number
        {"/engine/tiles/set-a/v1/1/1.5/2_0.png", 404},      // right of the page (918 px wide)
        {"/engine/tiles/set-a/v1/1/1.5/0_3.png", 404},      // below the page (1188 px high)
        {"/engine/tiles/set-a/v2/1/1/0_0.png", 404},        // no such version
        {"/engine/tiles/set-none/v1/1/1/0_0.png", 404},     // a version without an overlay
        {"/engine/tiles/set-corrupt/v1/1/1/0_0.png", 422},  // a stored overlay that is no PDF
        {"/engine/tiles/set-b/v1/1/1/0_0.png", 404},        // another account's plan set
        {"/engine/tiles/set-a/v1/1/1/0_0.png.png", 404},
        {"/engine/tiles/..%2Fset-a/v1/1/1/0_0.png", 404},
        {"/engine/page-images/set-a/v1/0/1.png", 404},      // pages count from 1
        {"/engine/page-images/set-a/v1/3/1.png", 404},      // past the last page
        {"/engine/page-images/set-a/v1/1/0.01.png", 400},   // scale too small
        {"/engine/page-images/set-a/v1/2/3.png", 400},      // 7344 pixels wide
        {"/engine/page-images/set-b/v1/1/1.png", 404},      // another account's plan set
        {"/engine/page-images/set-corrupt/v1/1/1.png", 422},
    };
    for (const auto& c : cases) {
        const auto answer = get(c.path);
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path;
        const Json message = Json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(message.is_object() && message["message"].is_string()) << c.path << " " << answer->body;
        EXPECT_EQ(message["message"].get<std::string>().back(), '.') << c.path;
    }
    EXPECT_EQ(client_.Get("/engine/tiles/set-a/v1/1/1/0_0.png")->status, 401);
    EXPECT_EQ(get("/engine/tiles/set-a/v1/1/1/0_0.png")->status, 200) << "the service keeps serving";
}

TEST(TileCache, StaysWithinItsBoundWhileTilesKeepComing) {
    // The open overlay with its display list takes about half of this; the tiles of the page
    // at scale 8 (4896 × 6336 pixels) take more than the rest.
    constexpr std::size_t kBound = 1 << 20;
    TileCache cache(kBound);
    const FileBytes overlay = overlayFixture();
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 10; ++col) {
            const auto document = cache.overlay("fixture", [&] { return HeldBytes::of(overlay); });
            const int width = std::min(512, 4896 - col * 512);
            const int height = std::min(512, 6336 - row * 512);
            cache.keepTile(std::to_string(col) + "_" + std::to_string(row),
                           std::make_shared<const std::string>(
                               document->tilePng(0, 8, col * 512, row * 512, width, height)));
            ASSERT_LE(cache.heldBytes(), kBound) << "after tile " << col << "_" << row;
        }
    EXPECT_TRUE(cache.tile("9_12")) << "the most recent tile is kept";
    EXPECT_FALSE(cache.tile("0_0")) << "the oldest tile is gone";
}
