// extractPolylines: a page's path construction and painting operators to page-space
// polylines, under the matrix stack and with the line width scaled when it is set.
#include <cmath>

#include "drawing/drawn_polyline.hpp"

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

void PolylineReader::continueAfterClose() {
    if (current_.empty() && !closedStart_.empty()) current_ = closedStart_;
    closedStart_.clear();
}

void PolylineReader::save() {
    savedWidths_.push_back(width_);
    ctm_.follow({pdf::Op::Save, {}});
}

// A restore with nothing saved returns to the initial state, as the matrix stack does.
void PolylineReader::restore() {
    width_ = savedWidths_.empty() ? 1.0 : savedWidths_.back();
    if (!savedWidths_.empty()) savedWidths_.pop_back();
    ctm_.follow({pdf::Op::Restore, {}});
}

void PolylineReader::endSubpath(bool closedPath) {
    // A subpath that could only be dropped when painted (the output would already be full)
    // is dropped now, so an endless unpainted path cannot pile up in memory.
    if (current_.size() >= 4 && out_.size() + pending_.size() < limit_) {
        pending_.push_back(std::move(current_));
        pendingClosed_.push_back(closedPath);
    }
    current_.clear();
}

void PolylineReader::emit(bool closes) {
    endSubpath();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (out_.size() >= limit_) break;
        std::vector<double>& pts = pending_[i];
        DrawnPolyline line;
        line.closedPath = pendingClosed_[i];
        std::size_t n = pts.size();
        double gap = std::hypot(pts[n - 2] - pts[0], pts[n - 1] - pts[1]);
        line.closed = closes || (n / 2 > 3 && gap < 2 * width_);
        line.width = width_;
        line.len = polylineLength(pts);
        line.pts = std::move(pts);
        out_.push_back(std::move(line));
    }
    pending_.clear();
    pendingClosed_.clear();
}

void PolylineReader::add(const pdf::Operation& operation) {
    const std::vector<double>& a = operation.args;
    switch (operation.op) {
    case pdf::Op::Save:
        save();
        break;
    case pdf::Op::Restore:
        restore();
        break;
    case pdf::Op::Transform:
        ctm_.follow(operation);
        break;
    case pdf::Op::BeginForm:
        save();
        ctm_.follow({pdf::Op::Transform, a});
        break;
    case pdf::Op::EndForm:
        restore();
        break;
    case pdf::Op::SetLineWidth: {
        const pdf::CtmStack::Matrix& m = ctm_.current();
        double det = m[0] * m[3] - m[1] * m[2];
        width_ = (a.empty() ? 1.0 : a[0]) * (det == 0 ? 1.0 : std::sqrt(std::fabs(det)));
        break;
    }
    case pdf::Op::MoveTo:
        if (a.size() >= 2) {
            closedStart_.clear();
            endSubpath();
            point(a[0], a[1]);
        }
        break;
    case pdf::Op::LineTo:
        if (a.size() >= 2) {
            continueAfterClose();
            point(a[0], a[1]);
        }
        break;
    case pdf::Op::CurveTo:
        if (a.size() >= 6) {
            continueAfterClose();
            point(a[4], a[5]);
        }
        break;
    case pdf::Op::CurveToV:
    case pdf::Op::CurveToY:
        if (a.size() >= 4) {
            continueAfterClose();
            point(a[2], a[3]);
        }
        break;
    case pdf::Op::ClosePath:
        if (current_.size() >= 2) closedStart_.assign(current_.begin(), current_.begin() + 2);
        endSubpath(true);
        break;
    case pdf::Op::Rectangle:
        if (a.size() >= 4) {
            double x = a[0], y = a[1], w = a[2], h = a[3];
            closedStart_.clear();
            endSubpath();
            point(x, y);
            if (!current_.empty()) closedStart_.assign(current_.begin(), current_.begin() + 2);
            if (w == 0 || h == 0) {
                point(x + w, y + h);
            } else {
                point(x + w, y);
                point(x + w, y + h);
                point(x, y + h);
            }
            endSubpath(true);
        }
        break;
    case pdf::Op::EndPath:
        closedStart_.clear();
        endSubpath();
        break;
    default:
        if (paints(operation.op)) {
            closedStart_.clear();
            emit(closesPath(operation.op));
        }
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
