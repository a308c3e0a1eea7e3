// The interface's built files (ui/dist) from the service's own origin. Addresses without a file
// extension are the interface's own pages (/, /welcome …) and all get its index page. The build
// leaves brotli and gzip copies beside the files that shrink (app.js.br, app.js.gz): a request
// that accepts one gets it as it is, so no file is compressed while a page waits for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/standin/http_exchange.hpp"

namespace tessary {

class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}

    // The file a GET or HEAD asks for; nothing when the request is not for a file of the interface.
    std::optional<HttpResponse> handle(const HttpRequest& request) const;

private:
    std::filesystem::path root_;
};

// The MIME type of a built file by its extension; "application/octet-stream" for others.
std::string staticMimeType(const std::filesystem::path& file);

// Whether an Accept-Encoding header accepts `coding` ("br", "gzip"): named, or by "*", with a
// weight above 0.
bool acceptsEncoding(const std::string& acceptEncoding, std::string_view coding);

// The built interface beside or above the program (…/ui/dist with an index.html), if any.
std::optional<std::filesystem::path> builtInterfaceFolder();

} // namespace tessary
