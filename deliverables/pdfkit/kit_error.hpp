// The drawing kit's own failures, each one plain sentence for the user. A type of its own tells
// them apart from the PDF library's exceptions, which derive from the same standard types but
// carry the library's text.
#pragma once

#include <stdexcept>

namespace tessary::pdfkit {

class KitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tessary::pdfkit
