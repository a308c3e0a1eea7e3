// The desktop application: one running instance per person (a second start hands its arguments
// to the running one and ends), the window on the service it runs, tessary links and PDFs to open.
#pragma once

namespace tessary::shell {

// Runs the application; its exit code. Prints "error while running the Verdane shell" and
// answers 1 when it cannot start.
int runDesktopApplication(int argc, char** argv);

} // namespace tessary::shell
