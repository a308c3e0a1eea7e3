// The built interface as the service hands it out: the brotli or gzip copy the build made when
// the request accepts it, the file itself otherwise, and caching by whether a name is hashed.
#include <gtest/gtest.h>

#include <fstream>

#include "app/fixtures/store_fixture.hpp"
#include "app/service/static_files.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the bytes are flushed and closed when the statement ends and can be read at once.
void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

HttpRequest get(const std::string& path, const std::string& acceptEncoding) {
    HttpRequest request;
    request.method = "GET";
    request.path = path;
    // An empty acceptEncoding leaves the header out, so the "" row of the table below is a request
    // without it, not one with an empty value.
    if (!acceptEncoding.empty()) request.headers["accept-encoding"] = acceptEncoding;
    return request;
}

// The body a response sends, streamed or set.
std::string bodyOf(const HttpResponse& response) {
    // A streamed response is collected piece by piece; the sink returns true each time so that the
    // stream runs to its end.
    if (!response.stream) return response.body;
    std::string body;
    EXPECT_TRUE(response.stream([&](std::string_view piece) {
        body += piece;
        return true;
    }));
    EXPECT_EQ(response.streamLength, body.size());
    return body;
}

// A header that is not set reads as "", which lets the tables use "" to mean that it must be
// absent.
std::string header(const HttpResponse& response, const std::string& name) {
    const auto found = response.headers.find(name);
    return found == response.headers.end() ? "" : found->second;
}

} // namespace

// The page has both copies, the script only a gzip one and the picture none, and every body
// differs, so the text received tells which file was sent.
TEST(StaticFiles, TheAcceptedBuiltCopyGoesOutAsItIsStored) {
    TempFolder dir;
    write(dir.path() / "index.html", "page");
    write(dir.path() / "index.html.br", "page in brotli");
    write(dir.path() / "index.html.gz", "page in gzip");
    write(dir.path() / "assets" / "index-Ab12.js", "script");
    write(dir.path() / "assets" / "index-Ab12.js.gz", "script in gzip");
    write(dir.path() / "icons" / "icon-192.png", "picture");
    const StaticFiles files(dir.path());

    struct Case {
        std::string path;
        std::string acceptEncoding;
        std::string body;
        std::string encoding;
    };
    for (const Case& c : std::vector<Case>{
             {"/", "gzip, deflate, br, zstd", "page in brotli", "br"},
             {"/welcome", "br", "page in brotli", "br"},
             {"/", "gzip", "page in gzip", "gzip"},
             {"/", "br;q=0, gzip;q=0.5", "page in gzip", "gzip"},
             {"/", "*", "page in brotli", "br"},
             {"/", "*;q=0, identity", "page", ""},
             {"/", "", "page", ""},
             // Without a brotli copy the gzip one serves a browser that prefers brotli.
             {"/assets/index-Ab12.js", "gzip, deflate, br", "script in gzip", "gzip"},
             {"/icons/icon-192.png", "gzip, br", "picture", ""},
         }) {
        const auto response = files.handle(get(c.path, c.acceptEncoding));
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(bodyOf(*response), c.body) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(header(*response, "Content-Encoding"), c.encoding) << c.path << " " << c.acceptEncoding;
        // The type is the file's own whichever copy is sent.
        EXPECT_EQ(response->contentType, staticMimeType(c.path == "/" || c.path == "/welcome" ? "index.html" : c.path));
        // Vary is expected wherever a built copy exists, even when the plain file goes out: "/"
        // without an accept-encoding header sends "page" and still carries it. The picture has no
        // copies, so its answer does not depend on the request.
        EXPECT_EQ(header(*response, "Vary"), c.path == "/icons/icon-192.png" ? "" : "Accept-Encoding") << c.path;
    }
}

TEST(StaticFiles, HashedBundlesAreCachedForAYearAndPagesAreAskedAfterEachTime) {
    TempFolder dir;
    write(dir.path() / "index.html", "page");
    write(dir.path() / "assets" / "index-Ab12.css", "style");
    write(dir.path() / "manifest.webmanifest", "{}");
    const StaticFiles files(dir.path());
    // 31536000 seconds is 365 × 24 × 3600, one year.
    EXPECT_EQ(header(*files.handle(get("/assets/index-Ab12.css", "br")), "Cache-Control"),
              "public, max-age=31536000, immutable");
    for (const char* path : {"/", "/welcome", "/manifest.webmanifest"})
        EXPECT_EQ(header(*files.handle(get(path, "br")), "Cache-Control"), "no-cache") << path;
    // A missing asset gives no response at all, unlike "/welcome", which has no file either but
    // gets the page. A path with ".." is refused although the file it leads to exists.
    EXPECT_FALSE(files.handle(get("/assets/missing.js", "br")));
    EXPECT_FALSE(files.handle(get("/assets/../index.html", "br")));
}
