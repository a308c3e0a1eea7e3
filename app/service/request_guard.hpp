// Requests the on-machine service refuses before any handler sees them: a Host that is not
// the service's own (a page of another site reaching it through DNS rebinding) or an Origin of
// another site.
#pragma once

#include <string>

#include "app/standin/http_exchange.hpp"

namespace tessary {

// True when the Host is 127.0.0.1:{port} or localhost:{port} and the Origin, when present, is
// http:// followed by one of those.
bool fromOwnOrigin(const HttpRequest& request, int port);

} // namespace tessary
