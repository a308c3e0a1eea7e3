/*
 * Redraws one terminal line in place: each message returns to column one and erases the old text,
 * and the destructor clears it when an exception cuts the work short.
 */
#include "progress_line.hpp"

#include <unistd.h>

#include <cstdio>

namespace tessary::cli {

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::show(const std::string& message) {
    if (!terminal_) return;
    std::fprintf(stderr, "\r\033[K%s", message.c_str());
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::finish() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

} // namespace tessary::cli
