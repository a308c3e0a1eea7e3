/*
 * Samples the ground once at each grid node, then for each level cuts the cells into short
 * segments and chains these into polylines. Tracer keeps the samples for all levels, while
 * segments_ is rebuilt by each trace call and its used flags are spent by chain. Segments join by
 * integer edge key, not by comparing coordinates, so the two cells at an edge must compute the
 * same key.
 */
#include "contours.hpp"

#include <cmath>
#include <deque>
#include <unordered_map>

namespace planset::example {

namespace {

struct Segment {
    long long a = 0, b = 0; // edge keys of its two ends
    Vec pa, pb;
    bool used = false;
};

class Tracer {
public:
    Tracer(const std::function<double(Vec)>& ground, const ContourGrid& grid) : grid_(grid) {
        // The count is rounded and the last node is pinned to max, so the last cell takes up the
        // difference. A width of 10 with step 3 gives 3 cells, with nodes at 0, 3, 6 and 10.
        nx_ = static_cast<int>(std::round((grid.max.x - grid.min.x) / grid.step));
        ny_ = static_cast<int>(std::round((grid.max.y - grid.min.y) / grid.step));
        values_.resize(static_cast<std::size_t>((nx_ + 1) * (ny_ + 1)));
        for (int j = 0; j <= ny_; ++j)
            for (int i = 0; i <= nx_; ++i)
                values_[index(i, j)] = ground(node(i, j));
    }

    std::vector<ContourLine> trace(double level) {
        segments_.clear();
        for (int j = 0; j < ny_; ++j)
            for (int i = 0; i < nx_; ++i)
                cell(i, j, level);
        return chain(level);
    }

private:
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(j * (nx_ + 1) + i); }
    Vec node(int i, int j) const {
        const double x = i == nx_ ? grid_.max.x : grid_.min.x + i * grid_.step;
        const double y = j == ny_ ? grid_.max.y : grid_.min.y + j * grid_.step;
        return {x, y};
    }
    double value(int i, int j) const { return values_[index(i, j)]; }

    // Edge keys: the horizontal edge from node (i, j) to (i + 1, j), the vertical one to (i, j +
    // 1).
    long long horizontalKey(int i, int j) const { return static_cast<long long>(index(i, j)) * 2; }
    // Even keys are horizontal edges and odd keys vertical ones. With nx_ = 4, node (1, 2) has
    // index 11 and so keys 22 and 23.
    long long verticalKey(int i, int j) const {
        return static_cast<long long>(index(i, j)) * 2 + 1;
    }

    // Interpolates linearly: nodes at 640 and 644 with level 641 give t = 0.25. Callers must pass
    // nodes on opposite sides of the level, which keeps v1 - v0 from being zero.
    Vec crossing(int i0, int j0, int i1, int j1, double level) const {
        const double v0 = value(i0, j0), v1 = value(i1, j1);
        const double t = (level - v0) / (v1 - v0);
        return lerp(node(i0, j0), node(i1, j1), t);
    }

    void cell(int i, int j, double level) {
        // A corner exactly at the level counts as above, so the number of cut edges is always 0, 2
        // or 4.
        const bool a = value(i, j) >= level, b = value(i + 1, j) >= level;
        const bool c = value(i + 1, j + 1) >= level, d = value(i, j + 1) >= level;
        struct End {
            long long key;
            Vec p;
        };
        const End bottom{horizontalKey(i, j), a != b ? crossing(i, j, i + 1, j, level) : Vec{}};
        const End right{verticalKey(i + 1, j),
                        b != c ? crossing(i + 1, j, i + 1, j + 1, level) : Vec{}};
        const End top{horizontalKey(i, j + 1),
                      c != d ? crossing(i, j + 1, i + 1, j + 1, level) : Vec{}};
        const End left{verticalKey(i, j), d != a ? crossing(i, j, i, j + 1, level) : Vec{}};
        const auto add = [this](const End& e0, const End& e1) {
            segments_.push_back({e0.key, e1.key, e0.p, e1.p});
        };
        std::vector<End> ends;
        if (a != b) ends.push_back(bottom);
        if (b != c) ends.push_back(right);
        if (c != d) ends.push_back(top);
        if (d != a) ends.push_back(left);
        if (ends.size() == 2) {
            add(ends[0], ends[1]);
        } else if (ends.size() == 4) {
            // With all four edges cut, the mean of the corners decides which pair joins through
            // the middle. Take a and c at 644, b and d at 640: the centre is 642, so level 641
            // joins a to c and cuts off b and d, while level 643 cuts off a and c.
            const double centre =
                (value(i, j) + value(i + 1, j) + value(i + 1, j + 1) + value(i, j + 1)) / 4;
            if ((centre >= level) == a) {
                add(bottom, right);
                add(top, left);
            } else {
                add(left, bottom);
                add(right, top);
            }
        }
    }

    std::vector<ContourLine> chain(double level) {
        std::unordered_map<long long, std::vector<std::size_t>> byKey;
        // An edge borders at most two cells, and each uses it in one segment, so a key lists at
        // most two segments and a chain cannot branch.
        for (std::size_t s = 0; s < segments_.size(); ++s) {
            byKey[segments_[s].a].push_back(s);
            byKey[segments_[s].b].push_back(s);
        }
        // Follows the chain from `key` away from segment `from`; returns the points met.
        const auto follow = [&](long long key, std::size_t from, bool& closedOut,
                                long long startKey) {
            std::vector<Vec> pts;
            std::size_t current = from;
            while (true) {
                if (key == startKey) {
                    closedOut = true;
                    break;
                }
                std::size_t next = current;
                for (std::size_t s : byKey[key])
                    if (s != current && !segments_[s].used) next = s;
                // No unused neighbour means the chain has reached the grid's edge.
                if (next == current) break;
                Segment& seg = segments_[next];
                seg.used = true;
                const bool forward = seg.a == key;
                pts.push_back(forward ? seg.pb : seg.pa);
                key = forward ? seg.b : seg.a;
                current = next;
            }
            return pts;
        };
        std::vector<ContourLine> lines;
        for (std::size_t s = 0; s < segments_.size(); ++s) {
            if (segments_[s].used) continue;
            segments_[s].used = true;
            bool closed = false;
            const std::vector<Vec> ahead = follow(segments_[s].b, s, closed, segments_[s].a);
            std::deque<Vec> pts{segments_[s].pa, segments_[s].pb};
            pts.insert(pts.end(), ahead.begin(), ahead.end());
            if (closed) {
                pts.pop_back(); // the ring came back to its first point
            } else {
                bool unused = false;
                // Keys are never negative, so -1 matches none and the walk runs to the other end.
                // Its points come in order away from the start, hence push_front.
                const std::vector<Vec> behind = follow(segments_[s].a, s, unused, -1);
                for (Vec p : behind)
                    pts.push_front(p);
            }
            lines.push_back({level, Polyline(pts.begin(), pts.end()), closed});
        }
        return lines;
    }

    ContourGrid grid_;
    int nx_ = 0, ny_ = 0;
    std::vector<double> values_;
    std::vector<Segment> segments_;
};

} // namespace

std::vector<ContourLine> traceContours(const std::function<double(Vec)>& ground,
                                       const ContourGrid& grid, double lowest, double highest,
                                       double interval) {
    Tracer tracer(ground, grid);
    std::vector<ContourLine> all;
    // The slack keeps the top level when repeated addition overshoots: three steps of 0.1 give
    // slightly more than 0.3. The interval must be above zero for the loop to end.
    for (double level = lowest; level <= highest + 1e-9; level += interval) {
        std::vector<ContourLine> lines = tracer.trace(level);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

} // namespace planset::example
