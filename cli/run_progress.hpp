// The live view of a run on a terminal: the three steps, a progress bar and the message.
#pragma once

#include <string>

#include "app/pipeline/run_stage.hpp"

namespace tessary::cli {

// "read ▸ markup ▸ video" with the current step in brackets, a bar for the step's fraction
// (empty when it has none) and the message, cut to the terminal's width.
std::string runProgressText(const RunStage& stage, int width);

class RunProgress {
public:
    RunProgress();
    ~RunProgress();
    void show(const RunStage& stage);
    void finish();

private:
    bool terminal_;
    bool shown_ = false;
};

} // namespace tessary::cli
