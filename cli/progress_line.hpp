// A live progress line on stderr, shown only when stderr is a terminal.
#pragma once

#include <string>

namespace tessary::cli {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    void show(const std::string& message);
    // Clears the line so the next output starts on a clean line.
    void finish();

private:
    bool terminal_;
    bool shown_ = false;
};

} // namespace tessary::cli
