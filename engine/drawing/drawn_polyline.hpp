// Simple polylines read off a page's vector drawing, in page space, and joined end to end.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "pdf/content.hpp"
#include "pdf/ctm_stack.hpp"

namespace tessary {

struct DrawnPolyline {
    std::vector<double> pts;  // x0, y0, x1, y1, … in page space; at least 2 points
    double width = 1;         // line width in force when the polyline was emitted
    bool closed = false;
    double len = 0;           // sum of the segment lengths, page units
    // Its subpath was closed by the drawing itself (h or re), whatever paints it; `closed`
    // says only how the painting or the ends' gap closes it.
    bool closedPath = false;
};

inline constexpr std::size_t kPolylineLimit = 60000;
inline constexpr double kJoinTolerance = 0.05;

// Reads a page's drawing one operator at a time, so the operators need not be held whole.
// Only segment end points count; subpaths of an unpainted path (`n`) go out with the next
// painted path; polylines past `limit` are dropped while the reading goes on. `Q` restores the
// line width with the matrix, a form is drawn under its own matrix, and a segment after a
// close starts from the closed subpath's first point, as PDF draws them.
class PolylineReader {
public:
    explicit PolylineReader(std::size_t limit = kPolylineLimit);
    void add(const pdf::Operation& operation);
    // Paints what is still pending (as a painting that does not close) and hands over the
    // polylines in the order they were emitted.
    std::vector<DrawnPolyline> finish();

private:
    void point(double x, double y);
    // Before a segment: a subpath ended by a close goes on from its first point.
    void continueAfterClose();
    void endSubpath(bool closedPath = false);
    void emit(bool closes);
    void save();
    void restore();

    std::size_t limit_;
    pdf::CtmStack ctm_;
    double width_ = 1;
    std::vector<double> savedWidths_;
    std::vector<double> current_;
    std::vector<double> closedStart_;  // page-space first point of the subpath a close ended
    std::vector<std::vector<double>> pending_;
    std::vector<bool> pendingClosed_;  // per pending subpath: closed by h or re
    std::vector<DrawnPolyline> out_;
};

std::vector<DrawnPolyline> extractPolylines(const std::vector<pdf::Operation>& operations,
                                            std::size_t limit = kPolylineLimit);

// Every closed polyline first, unchanged and in order, then one open polyline per chain of
// open ones whose ends meet (same snap key, widths within 0.01); a junction of three or more
// ends stops a chain.
std::vector<DrawnPolyline> joinPolylines(const std::vector<DrawnPolyline>& polylines,
                                         double tolerance = kJoinTolerance);

// Sum of the segment lengths of a flat point list.
double polylineLength(const std::vector<double>& pts);

} // namespace tessary
