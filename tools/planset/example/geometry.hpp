// Plane geometry for the example set: points, polygons, arcs and distances.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace planset::example {

struct Vec {
    double x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(Vec a) {
    return std::hypot(a.x, a.y);
}
inline Vec unit(Vec a) {
    const double l = length(a);
    return l > 0 ? a * (1 / l) : Vec{1, 0};
}
// The vector turned a quarter turn counter-clockwise (y up).
inline Vec leftNormal(Vec a) {
    return {-a.y, a.x};
}
inline Vec lerp(Vec a, Vec b, double t) {
    return a + (b - a) * t;
}
inline double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
inline double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
inline Vec direction(double angleDeg) {
    return {std::cos(radians(angleDeg)), std::sin(radians(angleDeg))};
}

using Polyline = std::vector<Vec>;

double distanceToSegment(Vec p, Vec a, Vec b);
double polylineLength(const Polyline& pts);
// Points on a circular arc from angle a0 to a1 (degrees), both ends included.
Polyline arc(Vec centre, double radius, double a0Deg, double a1Deg, int segments);
// The point at distance s along the polyline, and the direction of travel there.
Vec pointAlong(const Polyline& pts, double s, Vec* directionOut = nullptr);
// A copy of the polyline shifted sideways by `offset` (left of the direction of travel).
Polyline offsetPolyline(const Polyline& pts, double offset);
double smoothstep(double edge0, double edge1, double x);

} // namespace planset::example
