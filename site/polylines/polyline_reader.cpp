// extractPolylines: a page's path construction and painting operators to page-space
// polylines, under the matrix stack and with the line width scaled when it is set.
#include <cmath>

#include "site/polylines/drawn_polyline.hpp"

namespace tessary {

namespace {

// Points closer than this to the previous point of their subpath add nothing.
constexpr double kCoincident = 1e-7;

bool closesPath(pdf::Op op) {
    switch (op) {
    case pdf::Op::CloseStroke:
    case pdf::Op::Fill:
    case pdf::Op::EoFill:
    case pdf::Op::FillStroke:
    case pdf::Op::EoFillStroke:
    case pdf::Op::CloseFillStroke:
    case pdf::Op::CloseEoFillStroke:
        return true;
    default:
        return false;
    }
}

bool paints(pdf::Op op) { return op == pdf::Op::Stroke || closesPath(op); }

} // namespace

double polylineLength(const std::vector<double>& pts) {
    double len = 0;
    for (std::size_t i = 2; i + 1 < pts.size(); i += 2)
        len += std::hypot(pts[i] - pts[i - 2], pts[i + 1] - pts[i - 1]);
    return len;
}

PolylineReader::PolylineReader(std::size_t limit) : limit_(limit) {}

void PolylineReader::point(double x, double y) {
    const pdf::CtmStack::Matrix& m = ctm_.current();
    double px = m[0] * x + m[2] * y + m[4];
    double py = m[1] * x + m[3] * y + m[5];
    // A point that does not map to a finite position (non-finite operands or matrix) is no
    // point at all rather than a poison for every length and distance after it.
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    std::size_t n = current_.size();
    if (n >= 2 && std::hypot(px - current_[n - 2], py - current_[n - 1]) <= kCoincident) return;
    current_.push_back(px);
    current_.push_back(py);
}

void PolylineReader::endSubpath() {
    // A subpath that could only be dropped when painted (the output would already be full)
    // is dropped now, so an endless unpainted path cannot pile up in memory.
    if (current_.size() >= 4 && out_.size() + pending_.size() < limit_)
        pending_.push_back(std::move(current_));
    current_.clear();
}

void PolylineReader::emit(bool closes) {
    endSubpath();
    for (std::vector<double>& pts : pending_) {
        if (out_.size() >= limit_) break;
        DrawnPolyline line;
        std::size_t n = pts.size();
        double gap = std::hypot(pts[n - 2] - pts[0], pts[n - 1] - pts[1]);
        line.closed = closes || (n / 2 > 3 && gap < 2 * width_);
        line.width = width_;
        line.len = polylineLength(pts);
        line.pts = std::move(pts);
        out_.push_back(std::move(line));
    }
    pending_.clear();
}

void PolylineReader::add(const pdf::Operation& operation) {
    if (ctm_.follow(operation)) return;
    const std::vector<double>& a = operation.args;
    switch (operation.op) {
    case pdf::Op::SetLineWidth: {
        const pdf::CtmStack::Matrix& m = ctm_.current();
        double det = m[0] * m[3] - m[1] * m[2];
        width_ = (a.empty() ? 1.0 : a[0]) * (det == 0 ? 1.0 : std::sqrt(std::fabs(det)));
        break;
    }
    case pdf::Op::MoveTo:
        if (a.size() >= 2) {
            endSubpath();
            point(a[0], a[1]);
        }
        break;
    case pdf::Op::LineTo:
        if (a.size() >= 2) point(a[0], a[1]);
        break;
    case pdf::Op::CurveTo:
        if (a.size() >= 6) point(a[4], a[5]);
        break;
    case pdf::Op::CurveToV:
    case pdf::Op::CurveToY:
        if (a.size() >= 4) point(a[2], a[3]);
        break;
    case pdf::Op::ClosePath:
        endSubpath();
        break;
    case pdf::Op::Rectangle:
        if (a.size() >= 4) {
            double x = a[0], y = a[1], w = a[2], h = a[3];
            endSubpath();
            point(x, y);
            if (w == 0 || h == 0) {
                point(x + w, y + h);
            } else {
                point(x + w, y);
                point(x + w, y + h);
                point(x, y + h);
            }
            endSubpath();
        }
        break;
    case pdf::Op::EndPath:
        endSubpath();
        break;
    default:
        if (paints(operation.op)) emit(closesPath(operation.op));
        break;
    }
}

std::vector<DrawnPolyline> PolylineReader::finish() {
    emit(false);
    return std::move(out_);
}

std::vector<DrawnPolyline> extractPolylines(const std::vector<pdf::Operation>& operations,
                                            std::size_t limit) {
    PolylineReader reader(limit);
    for (const pdf::Operation& operation : operations) reader.add(operation);
    return reader.finish();
}

} // namespace tessary
