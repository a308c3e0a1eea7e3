// tessary-desktop: the desktop application. Started as "tessary-desktop worker" by its own runs,
// it is the analysis worker of `tessary worker`.
#include <unistd.h>

#include <cstring>

#include "allocator_tuning.hpp"
#include "app/worker/analysis_worker.hpp"
#include "desktop_application.hpp"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "worker") == 0) {
        tessary::cli::tuneAllocator();
        return tessary::runAnalysisWorker(STDIN_FILENO, STDOUT_FILENO);
    }
    return tessary::shell::runDesktopApplication(argc, argv);
}
