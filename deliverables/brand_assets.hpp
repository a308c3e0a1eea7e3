// The brand assets every PDF deliverable and the walkthrough draw with: four fonts and the mark.
#pragma once

#include <string>

namespace tessary {

struct BrandAssets {
    std::string sans;        // Geist Regular, TrueType bytes
    std::string sansBold;    // Geist SemiBold, TrueType bytes
    std::string serif;       // Newsreader 400, WOFF bytes
    std::string serifMedium; // Newsreader 500, WOFF bytes
    std::string mark;        // the 256-px product mark, PNG bytes
};

// Loads the five files once per process from the assets/brand/ folder beside or above the running
// program; later calls return the same set. A failed load stays failed: every call then throws
// std::runtime_error with one plain sentence naming the missing file.
const BrandAssets& loadBrandAssets();

} // namespace tessary
