// Start-up settings for the C library's memory allocator.
#pragma once

namespace tessary::cli {

// Starts this program again, with the same arguments, once its allocator has been told to
// use 2 MiB pages and to keep and grow its heaps in large steps. Returns only when that was
// done already, or cannot be done (the program then goes on as it started).
void restartWithTunedAllocator(char** argv);

} // namespace tessary::cli
