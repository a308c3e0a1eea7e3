// How much of a page painted images cover, and the page kind that follows from it.
#include <algorithm>
#include <cmath>

#include "page/page_model.hpp"

namespace tessary {

ImageCoverageWalk::ImageCoverageWalk(double width, double height) : area_(width * height) {}

void ImageCoverageWalk::visit(const pdf::Operation& operation) {
    switch (operation.op) {
    case pdf::Op::Save:
        saved_.push_back(m_);
        break;
    case pdf::Op::Restore:
        if (saved_.empty()) {
            m_ = {1, 0, 0, 1, 0, 0};
        } else {
            m_ = saved_.back();
            saved_.pop_back();
        }
        break;
    case pdf::Op::Transform: {
        if (operation.args.size() < 6) break;
        const std::vector<double>& t = operation.args;
        Matrix m = m_;
        m_ = {m[0] * t[0] + m[2] * t[1],        m[1] * t[0] + m[3] * t[1],
              m[0] * t[2] + m[2] * t[3],        m[1] * t[2] + m[3] * t[3],
              m[0] * t[4] + m[2] * t[5] + m[4], m[1] * t[4] + m[3] * t[5] + m[5]};
        break;
    }
    case pdf::Op::PaintImageXObject:
    case pdf::Op::PaintInlineImage:
    case pdf::Op::PaintImageMask: {
        // An image fills the unit square of the current matrix.
        double share = std::abs(m_[0] * m_[3] - m_[1] * m_[2]) / area_;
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
