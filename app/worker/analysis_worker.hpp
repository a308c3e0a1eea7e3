// The analysis worker: one plan set in, progress and one answer out, then it ends.
#pragma once

namespace tessary {

// Reads request lines from `input` until one names a file (a message without one gets no
// answer), analyses that plan set and writes its progress and exactly one "done" or "error"
// message to `output`. Returns the process exit code.
int runAnalysisWorker(int input, int output);

} // namespace tessary
