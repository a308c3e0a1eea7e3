// A page seen the way its sheet is displayed: text that reads across the displayed sheet reads
// at angle 0 here, x grows to the right of the sheet and y up it. On a page stored with /Rotate
// 90, such text has an angle of 90 in the page's own space.
#pragma once

#include <cmath>

#include "page/page_model.hpp"

namespace tessary {

class ReadingFrame {
public:
    explicit ReadingFrame(int rotate) : turn_(((rotate % 360) + 360) % 360 / 90 % 4) {}

    // The page angle of text that reads across the displayed sheet: 0, 90, 180 or -90.
    double angle() const { return turn_ == 3 ? -90 : 90.0 * turn_; }
    // The line reads across the displayed sheet (its angle within a degree of angle()).
    bool reads(const TextLine& line) const {
        double d = std::fmod(line.angle - angle() + 540.0, 360.0) - 180.0;
        return std::fabs(d) < 1;
    }
    // A page point in the frame.
    void map(double x, double y, double& fx, double& fy) const {
        switch (turn_) {
        case 1:
            fx = y, fy = -x;
            return;
        case 2:
            fx = -x, fy = -y;
            return;
        case 3:
            fx = -y, fy = x;
            return;
        default:
            fx = x, fy = y;
        }
    }
    // A page box in the frame.
    Box map(const Box& b) const {
        double ax, ay, bx, by;
        map(b.x0, b.y0, ax, ay);
        map(b.x1, b.y1, bx, by);
        return {std::fmin(ax, bx), std::fmin(ay, by), std::fmax(ax, bx), std::fmax(ay, by)};
    }
    // A frame box back on the page.
    Box unmap(const Box& b) const {
        ReadingFrame back(360 - 90 * turn_);
        return back.map(b);
    }

private:
    int turn_; // quarter turns of /Rotate
};

} // namespace tessary
