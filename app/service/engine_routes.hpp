// The /engine/ routes of the on-machine service over the local store: every one needs the
// signed-in person's access token, and the account is always the token's: plan sets, files,
// the records export, runs with their events, retries of pending deliveries, the comparison of
// two versions, the overlay viewer's page sizes and tiles, and the walk's video recordings.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/service/encoding_sessions.hpp"
#include "app/service/run_registry.hpp"
#include "app/service/tile_cache.hpp"
#include "app/standin/http_exchange.hpp"
#include "app/standin/standin_service.hpp"
#include "app/store/local_store.hpp"

namespace tessary {

using TokenCheck = std::function<std::optional<SignedInUser>(const std::string& accessToken)>;

class EngineRoutes {
public:
    // Uploaded plan sets wait in `uploads` while their run lasts; overlays and their tiles are
    // kept in memory up to `tileCacheBytes`.
    EngineRoutes(const LocalStore& store, TokenCheck tokenCheck, RunRegistry& runs,
                 std::filesystem::path uploads, std::size_t tileCacheBytes = kDefaultTileCacheBytes)
        : store_(store), tokenCheck_(std::move(tokenCheck)), runs_(runs), uploads_(std::move(uploads)),
          tiles_(tileCacheBytes) {}

    // The response for a request under /engine/; nothing for any other path.
    //   GET  /engine/sets                           the account's stored plan sets
    //   GET  /engine/files/{set id}/v{n}/{file}     a stored deliverable's bytes
    //   GET  /engine/export                         the records export as a download
    //   POST /engine/runs?fileName=…                a run of the PDF in the body (202, 409), a
    //                                               new version of the account's plan set of
    //                                               that file name or a new plan set
    //   GET  /engine/runs/current                   the account's run in progress: {"run": id,
    //                                               "fileName", "elapsedMs"}, or {"run": null}
    //   GET  /engine/runs/{run id}/events           the run's stages and outcome (events)
    //   GET  /engine/pending                        the account's deliveries waiting for a retry
    //   POST /engine/pending/{pending id}/retry     records a held delivery again
    //   GET  /engine/pages/{set id}/v{n}            the overlay's pages: {"tileSize", "minScale",
    //                                               "maxScale", "pages": [{"width", "height"}]}
    //                                               in points, as displayed
    //   GET  /engine/compare/{set id}/v{a}/v{b}     what changed from version a to version b
    //                                               (the comparison record as JSON)
    //   GET  /engine/tiles/{set id}/v{n}/{page}/{scale}/{col}_{row}.png
    //        tile col, row (from 0) of the overlay's page (from 1) drawn at scale pixels per
    //        point: tileSize × tileSize pixels of the page's raster of floor(width × scale) ×
    //        floor(height × scale) pixels, cut off at its right and bottom edges
    //   GET  /engine/page-images/{set id}/v{n}/{page}/{scale}.png
    //        the whole overlay page (from 1) drawn on white at scale pixels per point:
    //        ceil(width × scale) × ceil(height × scale) pixels, at most 4096 a side
    //   POST /engine/encodings                      a recording of the walk {"width", "height",
    //                                               "frames"}: 201 {"recording": id}; 409 while
    //                                               the account has one
    //   POST /engine/encodings/{id}/frames?from=i   frames i, i + 1, … as I420 one after the
    //                                               other: {"received", "encoded", "frames"}
    //   GET  /engine/encodings/{id}                 the same progress
    //   POST /engine/encodings/{id}/video           the finished MP4, once every frame came
    //   DELETE /engine/encodings/{id}               drops the recording
    std::optional<HttpResponse> handle(const HttpRequest& request) const;
    // Whether the request carries a signed-in person's token: a transport asks before it takes
    // in a large body.
    bool signedIn(const HttpRequest& request) const;
    // Where a transport writes a body as it arrives: a new file's path in the uploads folder,
    // which the folder's clean-up at start removes when no run took it.
    std::filesystem::path uploadFile() const;

private:
    HttpResponse listSets(const SignedInUser& who) const;
    HttpResponse file(const SignedInUser& who, const std::string& key) const;
    HttpResponse exportRecords(const SignedInUser& who) const;
    HttpResponse startRun(const SignedInUser& who, const HttpRequest& request) const;
    HttpResponse currentRun(const SignedInUser& who) const;
    HttpResponse events(const SignedInUser& who, const std::string& runId) const;
    HttpResponse pendingDeliveries(const SignedInUser& who) const;
    HttpResponse retry(const SignedInUser& who, const HttpRequest& request,
                       const std::string& pendingId) const;
    HttpResponse pages(const SignedInUser& who, const std::string& path) const;
    HttpResponse tile(const SignedInUser& who, const HttpRequest& request) const;
    HttpResponse compare(const SignedInUser& who, const std::string& path) const;
    HttpResponse pageImage(const SignedInUser& who, const HttpRequest& request) const;
    HttpResponse encoding(const SignedInUser& who, const HttpRequest& request) const;
    // Pixels of a page's raster, from its top-left corner.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The pixels wanted of a page of this displayed size, or why there are none.
    using PageRegion = std::function<std::variant<PixelRect, HttpResponse>(const pdf::DisplayedSize&)>;
    HttpResponse overlayPng(const SignedInUser& who, const HttpRequest& request, const std::string& planSetId, int n,
                            int page, double scale, const std::string& imageName, const PageRegion& region) const;

    const LocalStore& store_;
    TokenCheck tokenCheck_;
    RunRegistry& runs_;
    std::filesystem::path uploads_;
    mutable TileCache tiles_;
    mutable EncodingSessions encodings_;
};

// A JSON answer {"message": sentence} with the status.
HttpResponse sentenceResponse(int status, const std::string& sentence);

// The deliverable's MIME type by its name; "application/octet-stream" for any other name.
std::string deliverableMimeType(const std::string& fileName);

} // namespace tessary
