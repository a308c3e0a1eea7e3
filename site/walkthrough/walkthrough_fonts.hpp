// The walkthrough's display fonts and product mark as Cairo objects, made once per process
// from the brand assets. A brand font that cannot be loaded gives way to the system's serif or
// sans-serif face; a mark that cannot be read is left out.
#pragma once

#include <cairo.h>

namespace tessary::site {

struct WalkthroughFonts {
    cairo_font_face_t* serif = nullptr;        // Newsreader 400
    cairo_font_face_t* serifMedium = nullptr;  // Newsreader 500
    cairo_font_face_t* sans = nullptr;         // Geist 400
    cairo_surface_t* mark = nullptr;           // the 256-px mark; nullptr when missing
};

// Never throws; lives for the process (Cairo's font caches may hold the faces until exit).
const WalkthroughFonts& walkthroughFonts();

} // namespace tessary::site
