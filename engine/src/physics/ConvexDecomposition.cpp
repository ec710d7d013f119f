/*
 * Splits an outline into convex counter-clockwise pieces. decompose cleans the points, rejects
 * outlines without area or with crossings, and returns a convex ring as it is; otherwise it cuts
 * ears into triangles and joins them again across shared diagonals. Everything after the cleaning
 * works on indices into one fixed ring, so two pieces share a corner exactly when they hold the
 * same index. The turn tests go through one Geometry, whose tolerance must be set from the
 * outline's extent before the first of them.
 */
#include "physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace vl {
namespace {

struct P {
    double x;
    double y;
};

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. For (0,0), (1,0), (0,1) it is 1.
double cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tolerance for "on the line", relative to the outline's size.
struct Geometry {
    // Compared with cross products, so it is in units of area, not length.
    double eps = 0.0;

    [[nodiscard]] int side(const P& o, const P& a, const P& b) const {
        const double c = cross(o, a, b);
        return c > eps ? 1 : (c < -eps ? -1 : 0);
    }

    // side only tests the endless line through a and b; the bounding box limits the match to the
    // segment itself.
    [[nodiscard]] bool onSegment(const P& a, const P& b, const P& p) const {
        return side(a, b, p) == 0 && std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 &&
               std::min(a.y, b.y) - 1e-12 <= p.y && p.y <= std::max(a.y, b.y) + 1e-12;
    }

    // Opposite signs on both segments mean a true crossing. The second test catches touching ends
    // and collinear overlap, where some side is 0.
    [[nodiscard]] bool segmentsMeet(const P& a, const P& b, const P& c, const P& d) const {
        const int d1 = side(a, b, c);
        const int d2 = side(a, b, d);
        const int d3 = side(c, d, a);
        const int d4 = side(c, d, b);
        if (d1 * d2 < 0 && d3 * d4 < 0) return true;
        return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
               (d4 == 0 && onSegment(c, d, b));
    }

    // p inside or on the counter-clockwise triangle abc.
    [[nodiscard]] bool inTriangle(const P& a, const P& b, const P& c, const P& p) const {
        return side(a, b, p) >= 0 && side(b, c, p) >= 0 && side(c, a, p) >= 0;
    }
};

// Drops repeated and collinear points; the ring stays closed implicitly.
std::vector<P> clean(std::vector<P> ring, const Geometry& g) {
    // Each removal gives the neighbours a new corner and ends the references into the ring, so the
    // scan starts again from the first point until a full pass removes nothing.
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const P& prev = ring[(i + ring.size() - 1) % ring.size()];
            const P& cur = ring[i];
            const P& next = ring[(i + 1) % ring.size()];
            // prev wraps round, so a closing point equal to the first makes index 0 the duplicate,
            // and one copy remains.
            const bool same = std::abs(cur.x - prev.x) <= 1e-9 && std::abs(cur.y - prev.y) <= 1e-9;
            // A point on the straight line between its neighbours adds nothing;
            // a spike (the line doubling back) is kept for the crossing check.
            const bool straight = g.side(prev, cur, next) == 0 &&
                                  (cur.x - prev.x) * (next.x - cur.x) + (cur.y - prev.y) * (next.y - cur.y) > 0;
            if (same || straight) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
    return ring;
}

// Expects a counter-clockwise ring, where a right turn is a dent. Flat corners count as convex,
// which lets merged pieces keep them until the final cleaning.
bool isConvex(const std::vector<P>& ring, const Geometry& g) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (g.side(ring[i], ring[(i + 1) % n], ring[(i + 2) % n]) < 0) return false;
    }
    return true;
}

// Edge i runs from point i to the next one, and each pair of edges is compared once, so the cost
// grows with the square of the points.
bool crossesItself(const std::vector<P>& ring, const Geometry& g) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                // ... but must not fold back onto each other.
                const std::size_t shared = (j == i + 1) ? j : i;
                // For the pair of edge 0 and edge n - 1 the shared corner is point 0; otherwise it
                // is point j. Collinear edges with a negative dot product run back over each
                // other.
                const P& a = ring[(shared + n - 1) % n];
                const P& s = ring[shared];
                const P& b = ring[(shared + 1) % n];
                if (g.side(a, s, b) == 0 && (s.x - a.x) * (b.x - s.x) + (s.y - a.y) * (b.y - s.y) < 0) return true;
                continue;
            }
            if (g.segmentsMeet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
        }
    }
    return false;
}

}  // namespace

// Shoelace sum, widened to double before multiplying. A counter-clockwise unit square gives 2, and
// an empty polygon gives 0.
double ConvexDecomposition::signedArea2(const std::vector<Vec2>& polygon) {
    double area = 0.0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area;
}

bool ConvexDecomposition::decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                                    std::string& error) {
    // Cleared before any check, so a false return leaves no pieces behind.
    pieces.clear();
    if (outline.size() > MAX_POINTS) {
        error = std::to_string(outline.size()) + " points, more than " + std::to_string(MAX_POINTS);
        return false;
    }
    std::vector<P> ring;
    ring.reserve(outline.size());
    double extent = 0.0;
    for (const Vec2& v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            error = "a point is not a finite number";
            return false;
        }
        ring.push_back({v.x, v.y});
        extent = std::max({extent, std::abs(static_cast<double>(v.x)), std::abs(static_cast<double>(v.y))});
    }
    Geometry g;
    // Scales with the square of the extent because cross products do: an extent of 100 gives 1e-5.
    // Extents below 1 count as 1.
    g.eps = std::max(extent, 1.0) * std::max(extent, 1.0) * 1e-9;

    ring = clean(std::move(ring), g);
    if (ring.size() < 3) {
        error = "fewer than 3 distinct points";
        return false;
    }
    double area2 = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const P& a = ring[i];
        const P& b = ring[(i + 1) % ring.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area2) <= g.eps) {
        error = "the points enclose no area";
        return false;
    }
    // The ear, convexity and merge tests below all read a positive side as a convex corner, which
    // holds only for counter-clockwise order.
    if (area2 < 0) std::reverse(ring.begin(), ring.end());
    if (crossesItself(ring, g)) {
        error = "the outline crosses itself";
        return false;
    }

    const auto toVec = [&ring](const std::vector<std::size_t>& idx) {
        std::vector<Vec2> out;
        out.reserve(idx.size());
        for (std::size_t i : idx) out.emplace_back(static_cast<float>(ring[i].x), static_cast<float>(ring[i].y));
        return out;
    };
    std::vector<std::size_t> all(ring.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    if (isConvex(ring, g)) {
        pieces.push_back(toVec(all));
        return true;
    }

    // Ear clipping over indices into `ring`.
    std::vector<std::vector<std::size_t>> parts;
    std::vector<std::size_t> left = all;
    // Each round removes one corner or fails, so the loop ends after at most ring.size() - 3
    // rounds.
    while (left.size() > 3) {
        const std::size_t n = left.size();
        bool clipped = false;
        for (std::size_t k = 0; k < n && !clipped; ++k) {
            const std::size_t ia = left[(k + n - 1) % n];
            const std::size_t ib = left[k];
            const std::size_t ic = left[(k + 1) % n];
            const P& a = ring[ia];
            const P& b = ring[ib];
            const P& c = ring[ic];
            if (g.side(a, b, c) <= 0) continue;  // reflex or flat corner: not an ear
            bool empty = true;
            // The triangle is an ear only if no other reflex or flat corner lies inside it or on
            // its border; cutting across one would cover area outside the outline.
            for (std::size_t m = 0; m < n && empty; ++m) {
                const std::size_t im = left[m];
                if (im == ia || im == ib || im == ic) continue;
                // Only a corner that turns the other way can lie inside an ear.
                if (g.side(ring[left[(m + n - 1) % n]], ring[im], ring[left[(m + 1) % n]]) > 0) continue;
                const P& p = ring[im];
                // Points shared with the ear's corners (a pinch) do not block it.
                if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) continue;
                if (g.inTriangle(a, b, c, p)) empty = false;
            }
            if (!empty) continue;
            parts.push_back({ia, ib, ic});
            // Only the tip b leaves; a and c become neighbours, and the edge between them is the
            // new diagonal.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (!clipped) {
            // A corner left flat by earlier cuts adds no area: drop it and go on.
            for (std::size_t k = 0; k < n && !clipped; ++k) {
                if (g.side(ring[left[(k + n - 1) % n]], ring[left[k]], ring[left[(k + 1) % n]]) == 0) {
                    left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
                    clipped = true;
                }
            }
        }
        if (!clipped) {
            error = "the outline could not be split into convex pieces";
            return false;
        }
    }
    // A flat last triangle has no area and is left out.
    if (g.side(ring[left[0]], ring[left[1]], ring[left[2]]) > 0) parts.push_back(left);

    // Merge neighbours across a shared diagonal while the union stays convex.
    const auto ringOf = [&ring](const std::vector<std::size_t>& idx) {
        std::vector<P> out;
        out.reserve(idx.size());
        for (std::size_t i : idx) out.push_back(ring[i]);
        return out;
    };
    // One pass over the diagonals (Hertel-Mehlhorn): each edge shared by two
    // pieces is removed when their union stays convex.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> owner;  // directed edge -> piece
    // All pieces wind the same way, so a shared diagonal is stored as u to v for one piece and v
    // to u for the other.
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (std::size_t k = 0; k < parts[p].size(); ++k) owner[{parts[p][k], parts[p][(k + 1) % parts[p].size()]}] = p;
    std::vector<std::pair<std::size_t, std::size_t>> diagonals;
    // Outline edges have no reverse entry and drop out; the index comparison lists each diagonal
    // once.
    for (const auto& [edge, piece] : owner)
        if (edge.first < edge.second && owner.count({edge.second, edge.first})) diagonals.push_back(edge);
    for (const auto& [u, v] : diagonals) {
        const std::size_t i = owner.at({u, v});
        const std::size_t j = owner.at({v, u});
        if (i == j) continue;
        const auto& pi = parts[i];
        const auto& pj = parts[j];
        // In pi, v follows u; in pj, u follows v. The joining loops rely on these positions.
        const std::size_t a = static_cast<std::size_t>(std::find(pi.begin(), pi.end(), u) - pi.begin());
        const std::size_t b = static_cast<std::size_t>(std::find(pj.begin(), pj.end(), v) - pj.begin());
        std::vector<std::size_t> joined;
        joined.reserve(pi.size() + pj.size() - 2);
        // pi from v round to u, then pj after u round to before v.
        for (std::size_t s = 0; s < pi.size(); ++s) joined.push_back(pi[(a + 1 + s) % pi.size()]);
        // Starts at 2 to skip v and u, already taken from pi. With u = 0, v = 2, pi = {0,2,3} and
        // pj = {0,1,2}, the first loop gives 2, 3, 0 and this one adds 1.
        for (std::size_t s = 2; s < pj.size(); ++s) joined.push_back(pj[(b + s) % pj.size()]);
        // A union with a dent is dropped, and the diagonal stays as a border between the two
        // pieces.
        if (!isConvex(ringOf(joined), g)) continue;
        // Must run before pj is cleared. It also writes the entry for v to u, so the diagonal is
        // erased only afterwards.
        for (std::size_t k = 0; k < pj.size(); ++k) owner[{pj[k], pj[(k + 1) % pj.size()]}] = i;
        owner.erase({u, v});
        owner.erase({v, u});
        parts[i] = std::move(joined);
        // Emptied rather than erased, since owner holds positions in parts that must stay valid
        // until the merging is over.
        parts[j].clear();
    }
    std::erase_if(parts, [](const std::vector<std::size_t>& part) { return part.empty(); });
    for (const auto& part : parts) {
        std::vector<P> pr = ringOf(part);
        // Corners that merging made flat are dropped here, once no index is needed any more.
        pr = clean(std::move(pr), g);
        std::vector<Vec2> out;
        out.reserve(pr.size());
        for (const P& p : pr) out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        if (out.size() >= 3) pieces.push_back(std::move(out));
    }
    return true;
}

}  // namespace vl
