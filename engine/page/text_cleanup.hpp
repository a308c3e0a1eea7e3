// In-place white-space clean-up for text that is built once per run or line.
#pragma once

#include <string>

#include "common/text.hpp"

namespace tessary {

// Runs of white space become one space, without a new string.
inline void collapseInPlace(std::string& s) {
    std::size_t out = 0;
    bool inSpace = false;
    for (char c : s) {
        if (isSpace(c)) {
            if (!inSpace) s[out++] = ' ';
            inSpace = true;
        } else {
            s[out++] = c;
            inSpace = false;
        }
    }
    s.resize(out);
}

// Collapsed and trimmed, without a new string.
inline void squishInPlace(std::string& s) {
    collapseInPlace(s);
    if (!s.empty() && s.back() == ' ') s.pop_back();
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
}

} // namespace tessary
