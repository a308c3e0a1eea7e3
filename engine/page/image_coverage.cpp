// How much of a page painted images cover, and the page kind that follows from it.
#include <algorithm>
#include <cmath>

#include "page/page_model.hpp"

namespace tessary {

ImageCoverageWalk::ImageCoverageWalk(double width, double height) : area_(width * height) {}

void ImageCoverageWalk::visit(const pdf::Operation& operation) {
    if (ctm_.follow(operation)) return;
    switch (operation.op) {
    case pdf::Op::PaintImageXObject:
    case pdf::Op::PaintInlineImage:
    case pdf::Op::PaintImageMask: {
        // An image fills the unit square of the current matrix.
        const pdf::CtmStack::Matrix& m = ctm_.current();
        double share = std::abs(m[0] * m[3] - m[1] * m[2]) / area_;
        if (std::isfinite(share)) sum_ += share;
        break;
    }
    default:
        break;
    }
}

double ImageCoverageWalk::coverage() const {
    return area_ > 0 ? std::min(sum_, 1.0) : 0.0;
}

double imageCoverage(const std::vector<pdf::Operation>& ops, double width, double height) {
    ImageCoverageWalk walk(width, height);
    for (const pdf::Operation& operation : ops)
        walk.visit(operation);
    return walk.coverage();
}

std::string judgeKind(double coverage, std::size_t characters) {
    if (coverage > 0.5) return characters < 400 ? "raster" : "mixed";
    return "vector";
}

} // namespace tessary
