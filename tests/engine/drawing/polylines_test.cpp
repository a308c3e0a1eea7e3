// Polylines read off drawing operators and joined end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/drawn_polyline.hpp"

using namespace tessary;
using pdf::Op;
using pdf::Operation;

namespace {

// The operators of one case are read in a single run, so matrix, width and pending subpaths carry
// over from one to the next.
struct ExtractCase {
    const char* name;
    std::vector<Operation> ops;
    std::vector<DrawnPolyline> want;  // pts, width, closed (len checked separately)
};

// Points are a flat list of x, y, x, y. The length stays 0 because the test works out the expected
// one from the points.
DrawnPolyline line(std::vector<double> pts, double width, bool closed) {
    return {std::move(pts), width, closed, 0};
}

const double kInf = std::numeric_limits<double>::infinity();

// Coordinates take the matrix in force when the point is added, widths the one in force when the
// width is set. With a scale of 2, a width of 0.5 becomes 1; a further scale of 3 then takes x = 1
// to 6 but leaves the width at 1. In the cm case the point (1, 0) is first rotated to (0, 1) and
// then shifted to (10, 1). A restore with nothing saved resets the width to 1 along with the
// matrix.
std::vector<ExtractCase> extractCases() {
    // A fill marks its subpaths closed, even one of two points. A stroke does so only for four or
    // more points whose ends lie less than twice the width apart: at width 1 a gap of 1.9 closes
    // and a gap of 2 does not. A close operator does not set the flag by itself; it ends the
    // subpath and keeps its first point as the start for a following line.
    return {
        {"filled rectangle: one closed polyline of 4 points",
         {{Op::Rectangle, {10, 20, 30, 40}}, {Op::Fill, {}}},
         {line({10, 20, 40, 20, 40, 60, 10, 60}, 1, true)}},
        {"zero-width rectangle: a move and one line to the opposite corner",
         {{Op::Rectangle, {10, 20, 0, 40}}, {Op::Stroke, {}}},
         {line({10, 20, 10, 60}, 1, false)}},
        {"3 points whose ends meet are not closed",
         {{Op::MoveTo, {0, 0}}, {Op::LineTo, {10, 0}}, {Op::LineTo, {0, 0.5}}, {Op::Stroke, {}}},
         {line({0, 0, 10, 0, 0, 0.5}, 1, false)}},
        {"4 points whose ends lie under 2 x width apart are closed",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::LineTo, {10, 10}},
          {Op::LineTo, {0, 1.9}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0, 10, 10, 0, 1.9}, 1, true)}},
        {"4 points 2 x width apart stay open",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::LineTo, {10, 10}},
          {Op::LineTo, {0, 2}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0, 10, 10, 0, 2}, 1, false)}},
        {"curves contribute only their end points",
         {{Op::MoveTo, {0, 0}},
          {Op::CurveTo, {1, 1, 2, 2, 3, 3}},
          {Op::CurveToV, {5, 5, 6, 6}},
          {Op::CurveToY, {8, 8, 9, 9}},
          {Op::Stroke, {}}},
         {line({0, 0, 3, 3, 6, 6, 9, 9}, 1, false)}},
        {"the width is scaled by the matrix in force when it is set",
         {{Op::Transform, {2, 0, 0, 2, 0, 0}},
          {Op::SetLineWidth, {0.5}},
          {Op::Transform, {3, 0, 0, 3, 0, 0}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {1, 0}},
          {Op::Stroke, {}}},
         {line({0, 0, 6, 0}, 1, false)}},
        {"a width without operand is 1; a flat matrix leaves it unscaled",
         {{Op::Transform, {1, 0, 0, 0, 0, 0}},
          {Op::SetLineWidth, {}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {4, 0}},
          {Op::Stroke, {}}},
         {line({0, 0, 4, 0}, 1, false)}},
        {"save and restore bring the matrix back; restore on an empty stack is the identity",
         {{Op::Save, {}},
          {Op::Transform, {1, 0, 0, 1, 100, 0}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::Stroke, {}},
          {Op::Restore, {}},
          {Op::Transform, {1, 0, 0, 1, 0, 50}},
          {Op::Restore, {}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {5, 0}},
          {Op::Stroke, {}}},
         {line({100, 0, 110, 0}, 1, false), line({0, 0, 5, 0}, 1, false)}},
        {"cm applies the operand first, then the current matrix",
         {{Op::Transform, {1, 0, 0, 1, 10, 0}},
          {Op::Transform, {0, 1, -1, 0, 0, 0}},
          {Op::MoveTo, {1, 0}},
          {Op::LineTo, {2, 0}},
          {Op::Stroke, {}}},
         {line({10, 1, 10, 2}, 1, false)}},
        {"clip path subpaths go out with the next painted path, its width and closing",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::EndPath, {}},
          {Op::SetLineWidth, {2}},
          {Op::MoveTo, {0, 5}},
          {Op::LineTo, {10, 5}},
          {Op::Fill, {}}},
         {line({0, 0, 10, 0}, 2, true), line({0, 5, 10, 5}, 2, true)}},
        {"a close ends the subpath; the next segment starts a new one from its first point",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::ClosePath, {}},
          {Op::LineTo, {10, 10}},
          {Op::LineTo, {20, 10}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0}, 1, false), line({0, 0, 10, 10, 20, 10}, 1, false)}},
        {"after a rectangle a line starts from its first corner; after a move it does not",
         {{Op::Rectangle, {0, 0, 10, 10}},
          {Op::LineTo, {-5, -5}},
          {Op::MoveTo, {50, 50}},
          {Op::ClosePath, {}},
          {Op::MoveTo, {70, 70}},
          {Op::LineTo, {80, 70}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0, 10, 10, 0, 10}, 1, false), line({0, 0, -5, -5}, 1, false),
          line({70, 70, 80, 70}, 1, false)}},
        {"restore brings the line width back with the matrix (CAD wraps each stroke in q w Q)",
         {{Op::SetLineWidth, {0.5}},
          {Op::Save, {}},
          {Op::SetLineWidth, {3}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {10, 0}},
          {Op::Stroke, {}},
          {Op::Restore, {}},
          {Op::MoveTo, {10, 0}},
          {Op::LineTo, {20, 0}},
          {Op::Stroke, {}},
          {Op::Restore, {}},
          {Op::MoveTo, {20, 0}},
          {Op::LineTo, {30, 0}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0}, 3, false), line({10, 0, 20, 0}, 0.5, false), line({20, 0, 30, 0}, 1, false)}},
        {"a form draws under its matrix and leaves matrix and width as they were",
         {{Op::Transform, {1, 0, 0, 1, 0, 100}},
          {Op::BeginForm, {2, 0, 0, 2, 10, 0}},
          {Op::SetLineWidth, {1}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {5, 0}},
          {Op::Stroke, {}},
          {Op::EndForm, {}},
          {Op::MoveTo, {0, 0}},
          {Op::LineTo, {5, 0}},
          {Op::Stroke, {}}},
         {line({10, 100, 20, 100}, 2, false), line({0, 100, 5, 100}, 1, false)}},
        {"coincident points are left out; a one-point subpath is dropped",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {0, 0}},
          {Op::LineTo, {5e-8, 0}},
          {Op::LineTo, {5, 0}},
          {Op::MoveTo, {50, 50}},
          {Op::Stroke, {}}},
         {line({0, 0, 5, 0}, 1, false)}},
        {"what is pending at the end goes out, not closed",
         {{Op::MoveTo, {0, 0}}, {Op::LineTo, {10, 0}}, {Op::LineTo, {10, 10}}, {Op::LineTo, {0, 5}}},
         {line({0, 0, 10, 0, 10, 10, 0, 5}, 1, false)}},
        {"non-finite coordinates are no points",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {kInf, 5}},
          {Op::LineTo, {std::nan(""), 5}},
          {Op::LineTo, {10, 0}},
          {Op::Stroke, {}}},
         {line({0, 0, 10, 0}, 1, false)}},
        {"operators with missing operands are passed over",
         {{Op::MoveTo, {0, 0}},
          {Op::LineTo, {7}},
          {Op::Rectangle, {1, 2}},
          {Op::Transform, {2, 0}},
          {Op::LineTo, {3, 0}},
          {Op::Stroke, {}}},
         {line({0, 0, 3, 0}, 1, false)}},
    };
}

} // namespace

TEST(ExtractPolylines, Cases) {
    for (const ExtractCase& c : extractCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh read, so no matrix or width leaks into the next one.
        std::vector<DrawnPolyline> got = extractPolylines(c.ops);
        // The loops below index both lists by the same counter, so a difference in size has to
        // stop the test here.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].pts.size(), c.want[i].pts.size());
            // Coordinates have passed through matrix products, hence a tolerance instead of exact
            // equality.
            for (std::size_t k = 0; k < got[i].pts.size(); ++k)
                EXPECT_NEAR(got[i].pts[k], c.want[i].pts[k], 1e-9) << "coordinate " << k;
            EXPECT_DOUBLE_EQ(got[i].width, c.want[i].width);
            EXPECT_EQ(got[i].closed, c.want[i].closed);
            // The length comes from the points alone, so a closed polyline does not count the edge
            // from its last point back to its first.
            EXPECT_NEAR(got[i].len, polylineLength(c.want[i].pts), 1e-9);
        }
    }
}

// Uses the reader's default limit of 60000 polylines and goes one past it; operators added after
// that must still be accepted.
TEST(ExtractPolylines, OutputStopsAtTheLimitWhileReadingGoesOn) {
    PolylineReader reader;
    for (int i = 0; i < 60001; ++i) {
        // The loop counter is the rectangle's x, so the first coordinate of a result tells which
        // rectangle it came from.
        reader.add({Op::Rectangle, {double(i), 0, 1, 1}});
        reader.add({Op::Fill, {}});
    }
    // Unpainted subpaths past the limit are not held either.
    for (int i = 0; i < 1000; ++i) {
        reader.add({Op::MoveTo, {0, 0}});
        reader.add({Op::LineTo, {1, 1}});
        // Ending a path without painting leaves its subpath waiting for the next painted one.
        // Without the limit these thousand would come out at the end of reading.
        reader.add({Op::EndPath, {}});
    }
    std::vector<DrawnPolyline> got = reader.finish();
    ASSERT_EQ(got.size(), 60000u);
    EXPECT_DOUBLE_EQ(got.back().pts[0], 59999) << "the 60,001st polyline is the one dropped";

    // Both rectangles belong to one painted path, so a limit of 1 has to cut within a path, not
    // just between paths. The one at x = 0 is kept because it was drawn first.
    std::vector<DrawnPolyline> few = extractPolylines(
        {{Op::Rectangle, {0, 0, 1, 1}}, {Op::Rectangle, {5, 0, 1, 1}}, {Op::Fill, {}}}, 1);
    ASSERT_EQ(few.size(), 1u);
    EXPECT_DOUBLE_EQ(few[0].pts[0], 0);
}

namespace {

// Only points and lengths of the result are compared, so a case here says nothing about the width
// or closed flag of a joined line.
struct JoinCase {
    const char* name;
    std::vector<DrawnPolyline> in;
    std::vector<std::vector<double>> want;  // points of each output polyline, in order
};

// Fills in the length, as reading would, since the test also checks the length of pieces that come
// out unjoined. The shared default width keeps width from blocking a join unless a case sets it.
DrawnPolyline open(std::vector<double> pts, double width = 0.5) {
    DrawnPolyline p{std::move(pts), width, false, 0};
    p.len = polylineLength(p.pts);
    return p;
}

// Ends about 0.022 apart join and the first piece's point is kept; ends 0.1 apart do not. Widths
// may differ by 0.005 but not by 0.02. Where three pieces meet at (10, 0), the first sees two
// possible partners and goes out alone. With it used up, the second has only the third left, which
// is reversed and put at its head, giving (10, 10), (10, 0), (20, 0).
std::vector<JoinCase> joinCases() {
    // Its length is 3, not 4, as the closing side is not counted. In the last case it is passed in
    // second and must come out first, while the lone point (5, 5) given there vanishes from the
    // result.
    DrawnPolyline square{{0, 0, 1, 0, 1, 1, 0, 1}, 0.5, true, 3};
    return {
        {"ends meeting within the snap tolerance join; the joint is not repeated",
         {open({0, 0, 10, 0}), open({10.02, 0.01, 20, 0})},
         {{0, 0, 10, 0, 20, 0}}},
        {"a partner met at its tail is reversed",
         {open({0, 0, 10, 0}), open({20, 5, 10, 0})},
         {{0, 0, 10, 0, 20, 5}}},
        {"the head grows too, running towards the joint",
         {open({10, 0, 20, 0}), open({0, 0, 10, 0}), open({0, 0, -5, 5})},
         {{-5, 5, 0, 0, 10, 0, 20, 0}}},
        {"a third line at the joint stops the chain there",
         {open({0, 0, 10, 0}), open({10, 0, 20, 0}), open({10, 0, 10, 10})},
         {{0, 0, 10, 0}, {10, 10, 10, 0, 20, 0}}},
        {"widths 0.5 and 0.52 never join",
         {open({0, 0, 10, 0}, 0.5), open({10, 0, 20, 0}, 0.52)},
         {{0, 0, 10, 0}, {10, 0, 20, 0}}},
        {"widths 0.5 and 0.505 join",
         {open({0, 0, 10, 0}, 0.5), open({10, 0, 20, 0}, 0.505)},
         {{0, 0, 10, 0, 20, 0}}},
        {"ends 0.1 apart do not join",
         {open({0, 0, 10, 0}), open({10.1, 0, 20, 0})},
         {{0, 0, 10, 0}, {10.1, 0, 20, 0}}},
        {"closed polylines come first, unchanged; a chain back to its start stays open",
         {open({0, 0, 10, 0}), square, open({10, 0, 10, 10}), open({10, 10, 0, 0}),
          open({5, 5})},
         {{0, 0, 1, 0, 1, 1, 0, 1}, {0, 0, 10, 0, 10, 10, 0, 0}}},
    };
}

} // namespace

TEST(JoinPolylines, Cases) {
    for (const JoinCase& c : joinCases()) {
        SCOPED_TRACE(c.name);
        std::vector<DrawnPolyline> got = joinPolylines(c.in);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Exact equality holds because joining carries input coordinates over without
            // computing new ones.
            EXPECT_EQ(got[i].pts, c.want[i]) << "polyline " << i;
            EXPECT_NEAR(got[i].len, polylineLength(c.want[i]), 1e-9);
        }
    }
}

TEST(JoinPolylines, ThousandsOfPiecesOfOneLineJoinIntoOne) {
    // Pieces of one long line, shuffled: the index finds each partner without a pairwise scan.
    std::vector<DrawnPolyline> pieces;
    // 7919 shares no factor with 20000, so i * 7919 % n hits each k from 0 to 19999 once: 0, 7919,
    // 15838, 3757 and so on. A count with a common factor would repeat some pieces and leave gaps.
    // The largest product, about 158 million, still fits a 32-bit int.
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        int k = (i * 7919) % n;
        // Piece k runs from x = k to k + 1, so its end equals the start of piece k + 1 and every
        // inner joint has exactly two ends.
        pieces.push_back(open({double(k), 0, double(k + 1), 0}));
    }
    std::vector<DrawnPolyline> got = joinPolylines(pieces);
    ASSERT_EQ(got.size(), 1u);
    // 20000 pieces share their joints, leaving 20001 points of two coordinates each, 40002
    // numbers.
    EXPECT_EQ(got[0].pts.size(), 2u * (n + 1));
    EXPECT_DOUBLE_EQ(got[0].len, n);
}
