// Fitting caption text to a width and wrapping card text into lines, given a way to measure.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessary::site {

// Width of a text in pixels as it will be drawn.
using MeasureText = std::function<double(const std::string&)>;

// The text itself when it fits; otherwise shortened two characters at a time (while longer
// than 3 characters and too wide), trailing spaces removed and "…" appended.
std::string fitLine(const std::string& text, double limit, const MeasureText& measure);

// Words (split at white space) filled greedily into lines no wider than `width`; a word that
// does not fit starts the next line; lines after `maxLines` are dropped without a mark.
std::vector<std::string> wrapLines(const std::string& text, double width, std::size_t maxLines,
                                   const MeasureText& measure);

} // namespace tessary::site
