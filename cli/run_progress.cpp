/*
 * Draws a run's progress on one terminal line: the steps with the current one in brackets, a bar
 * when the fraction is known, then the message. The width is asked for at each redraw, so a
 * resized window is followed.
 */
#include "run_progress.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tessary::cli {

namespace {

// In display order. A stage whose step matches none of these leaves all three without brackets.
constexpr std::array<std::string_view, 3> kSteps = {"read", "markup", "video"};
constexpr int kBarCells = 20;

int terminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Cuts UTF-8 text to at most `columns` characters, counting each code point as one column.
std::string cutToColumns(const std::string& text, int columns) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "a▸b" cut to 2
        // columns keeps the first 4 bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
        if (seen++ == columns) return text.substr(0, i);
    }
    return text;
}

} // namespace

std::string runProgressText(const RunStage& stage, int width) {
    std::string line;
    for (std::string_view step : kSteps) {
        if (!line.empty()) line += " ▸ ";
        line += step == stage.step ? "[" + std::string(step) + "]" : std::string(step);
    }
    line += "  ";
    if (stage.fraction) {
        const double f = std::clamp(*stage.fraction, 0.0, 1.0);
        // Rounds to the nearest cell: 0.33 gives 6.6, so 7 of 20 cells, beside 33%.
        const int filled = static_cast<int>(std::floor(f * kBarCells + 0.5));
        for (int i = 0; i < kBarCells; ++i)
            line += i < filled ? "█" : "░";
        line += " " + std::to_string(static_cast<int>(std::floor(f * 100 + 0.5))) + "%  ";
    }
    line += stage.message;
    // One column stays free so the line never wraps; the carriage return goes back only to the
    // start of the last row.
    return cutToColumns(line, width - 1);
}

RunProgress::RunProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

RunProgress::~RunProgress() {
    finish();
}

void RunProgress::show(const RunStage& stage) {
    if (!terminal_) return;
    std::fprintf(stderr, "\r\033[K%s", runProgressText(stage, terminalWidth()).c_str());
    std::fflush(stderr);
    shown_ = true;
}

void RunProgress::finish() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

} // namespace tessary::cli
