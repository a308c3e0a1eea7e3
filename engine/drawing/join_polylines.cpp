// joinPolylines: open polylines whose ends meet are chained through a snap-key index of their
// end points, never by comparing every pair.
#include <cmath>
#include <unordered_map>

#include "drawing/drawn_polyline.hpp"

namespace tessary {

namespace {

// Widths closer than this belong to one drawn line.
constexpr double kSameWidth = 0.01;

struct SnapKey {
    double kx, ky;  // whole numbers kept as doubles so huge coordinates cannot overflow
    bool operator==(const SnapKey&) const = default;
};

struct SnapKeyHash {
    std::size_t operator()(const SnapKey& k) const {
        std::size_t h = std::hash<double>()(k.kx);
        return h ^ (std::hash<double>()(k.ky) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

struct End {
    std::size_t line;  // index into the open polylines
    bool head;         // its first point (else its last)
};

struct Point {
    double x, y;
};

class Joiner {
public:
    Joiner(std::vector<const DrawnPolyline*> open, double tolerance)
        : open_(std::move(open)), used_(open_.size(), false), tolerance_(tolerance) {
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const std::vector<double>& p = open_[i]->pts;
            ends_[key(p[0], p[1])].push_back({i, true});
            ends_[key(p[p.size() - 2], p.back())].push_back({i, false});
        }
    }

    std::vector<DrawnPolyline> chains() {
        std::vector<DrawnPolyline> out;
        for (std::size_t i = 0; i < open_.size(); ++i)
            if (!used_[i]) out.push_back(chainFrom(i));
        return out;
    }

private:
    SnapKey key(double x, double y) const {
        return {std::floor(x / tolerance_ + 0.5), std::floor(y / tolerance_ + 0.5)};
    }

    // The one unused end of a like-width polyline at this point; none at a junction.
    const End* partner(Point at, double width) const {
        auto found = ends_.find(key(at.x, at.y));
        if (found == ends_.end()) return nullptr;
        const End* only = nullptr;
        for (const End& end : found->second) {
            if (used_[end.line] || !(std::fabs(open_[end.line]->width - width) < kSameWidth))
                continue;
            if (only) return nullptr;
            only = &end;
        }
        return only;
    }

    // The partner's points running away from the joint, the joint itself left out.
    static std::vector<Point> awayFromJoint(const std::vector<double>& p, bool metAtHead) {
        std::size_t n = p.size() / 2;
        std::vector<Point> out;
        out.reserve(n - 1);
        for (std::size_t k = 1; k < n; ++k) {
            std::size_t i = metAtHead ? k : n - 1 - k;
            out.push_back({p[2 * i], p[2 * i + 1]});
        }
        return out;
    }

    DrawnPolyline chainFrom(std::size_t first) {
        used_[first] = true;
        const double width = open_[first]->width;
        const std::vector<double>& start = open_[first]->pts;
        std::vector<Point> tail;  // the chain from its first polyline onwards
        for (std::size_t i = 0; i + 1 < start.size(); i += 2) tail.push_back({start[i], start[i + 1]});
        while (const End* end = partner(tail.back(), width)) {
            used_[end->line] = true;
            for (Point p : awayFromJoint(open_[end->line]->pts, end->head)) tail.push_back(p);
        }
        std::vector<Point> head;  // points before the first polyline, nearest to it first
        while (const End* end = partner(head.empty() ? tail.front() : head.back(), width)) {
            used_[end->line] = true;
            for (Point p : awayFromJoint(open_[end->line]->pts, end->head)) head.push_back(p);
        }
        DrawnPolyline chain;
        chain.width = width;
        chain.pts.reserve(2 * (head.size() + tail.size()));
        for (auto p = head.rbegin(); p != head.rend(); ++p) {
            chain.pts.push_back(p->x);
            chain.pts.push_back(p->y);
        }
        for (Point p : tail) {
            chain.pts.push_back(p.x);
            chain.pts.push_back(p.y);
        }
        chain.len = polylineLength(chain.pts);
        return chain;
    }

    std::vector<const DrawnPolyline*> open_;
    std::vector<bool> used_;
    double tolerance_;
    std::unordered_map<SnapKey, std::vector<End>, SnapKeyHash> ends_;
};

} // namespace

std::vector<DrawnPolyline> joinPolylines(const std::vector<DrawnPolyline>& polylines,
                                         double tolerance) {
    std::vector<DrawnPolyline> out;
    std::vector<const DrawnPolyline*> open;
    for (const DrawnPolyline& line : polylines) {
        if (line.pts.size() < 4) continue;
        if (line.closed) out.push_back(line);
        else open.push_back(&line);
    }
    std::vector<DrawnPolyline> chains = Joiner(std::move(open), tolerance).chains();
    out.insert(out.end(), std::make_move_iterator(chains.begin()),
               std::make_move_iterator(chains.end()));
    return out;
}

} // namespace tessary
