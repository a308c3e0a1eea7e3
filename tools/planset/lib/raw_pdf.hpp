// Hand-assembled PDFs for damaged-file cases the builder is not meant to write.
#pragma once

#include <string>
#include <vector>

namespace planset {

// A PDF whose objects are the given bodies (object i+1 = bodies[i]), catalog = object 1,
// with a correct cross-reference table.
std::string rawPdf(const std::vector<std::string>& bodies);

} // namespace planset
