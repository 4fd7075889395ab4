/*
 * Builds triangle meshes by appending vertices and triangles to a `Geometry`. The shape functions
 * place their points through an `Xf`, add them with `addVertex` and join them with `addTriangle`,
 * which stamp the mesh's current bone and material, so these must be set before a shape is added.
 * All shapes share one vertex list, so a builder that makes its own indices first notes where its
 * vertices begin. Callers give an outward direction and the winding is worked out from it.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// How far hard edges are spread apart (mesh units): far below a pixel, but
// enough that no two faces share a corner position.
constexpr float kHardEdge = 0.003f;

V3 row(const Xf& x, int i) {
    return {x.m[i][0], x.m[i][1], x.m[i][2]};
}

} // namespace

// This and the next four start from a default `Xf` and set only what differs, so the default has
// to be the identity.
Xf Xf::translate(V3 d) {
    Xf x;
    x.t = d;
    return x;
}

Xf Xf::scale(V3 s) {
    Xf x;
    x.m[0][0] = s.x, x.m[1][1] = s.y, x.m[2][2] = s.z;
    return x;
}

// A positive quarter turn takes +y to +z. `rotateY` likewise takes +z to +x, and `rotateZ` takes
// +x to +y.
Xf Xf::rotateX(float a) {
    Xf x;
    float c = std::cos(a), s = std::sin(a);
    x.m[1][1] = c, x.m[1][2] = -s, x.m[2][1] = s, x.m[2][2] = c;
    return x;
}

Xf Xf::rotateY(float a) {
    Xf x;
    float c = std::cos(a), s = std::sin(a);
    x.m[0][0] = c, x.m[0][2] = s, x.m[2][0] = -s, x.m[2][2] = c;
    return x;
}

Xf Xf::rotateZ(float a) {
    Xf x;
    float c = std::cos(a), s = std::sin(a);
    x.m[0][0] = c, x.m[0][1] = -s, x.m[1][0] = s, x.m[1][1] = c;
    return x;
}

// The right-hand transform acts first: (a * b).point(p) equals a.point(b.point(p)). That is why
// the right one's offset is passed through this matrix before this offset is added.
Xf Xf::operator*(const Xf& o) const {
    Xf r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = direction(o.t) + t;
    return r;
}

V3 Xf::direction(V3 d) const {
    return {row(*this, 0).dot(d), row(*this, 1).dot(d), row(*this, 2).dot(d)};
}

V3 Xf::point(V3 p) const {
    return direction(p) + t;
}

// Normals cannot go through the plain matrix when the scale is uneven. With a scale of {2, 1, 1},
// the slanted normal (1, 1, 0) becomes (1, 2, 0) before it is brought to length 1, leaning away
// from the stretched axis. A mirroring transform makes the determinant negative, hence the change
// of sign.
V3 Xf::normal(V3 n) const {
    V3 r0 = row(*this, 0), r1 = row(*this, 1), r2 = row(*this, 2);
    V3 c0 = r1.cross(r2), c1 = r2.cross(r0), c2 = r0.cross(r1);
    float det = r0.dot(c0);
    // The cofactor matrix (rows c0, c1, c2) is det times the inverse transpose.
    V3 out(c0.dot(n), c1.dot(n), c2.dot(n));
    return (det < 0 ? -out : out).normalized();
}

// Returns the new index but does not select it; `material` keeps its value.
int Geometry::addMaterial(const Material& m) {
    materials.push_back(m);
    return static_cast<int>(materials.size()) - 1;
}

int Geometry::addVertex(V3 pos, V3 normal, float u, float v) {
    vertices.push_back({pos, normal, u, v, bone});
    return static_cast<int>(vertices.size()) - 1;
}

// `outward` only needs to be on the right side of the face, as just the sign of its dot product is
// used to order the corners. A degenerate triangle is dropped silently, so a shape may add fewer
// than its loops suggest.
void Geometry::addTriangle(int a, int b, int c, V3 outward) {
    V3 pa = vertices[a].pos, pb = vertices[b].pos, pc = vertices[c].pos;
    V3 n = (pb - pa).cross(pc - pa);
    // The limit grows with the square of the edges, so tiny but sound triangles survive at any
    // scale. It also catches pole corners that rounding leaves slightly apart.
    float span = std::max((pb - pa).dot(pb - pa), (pc - pa).dot(pc - pa));
    if (n.length() <= 1e-5f * span) return; // degenerate: poles, cone tips
    if (n.dot(outward) < 0) std::swap(b, c);
    triangles.push_back({a, b, c, material});
}

// Materials are not copied: the caller adds them and passes the index of the first as
// `materialBase`. Vertices keep the bones they had in `other`.
void Geometry::append(const Geometry& other, const Xf& xf, int materialBase) {
    int base = static_cast<int>(vertices.size());
    for (Vertex v : other.vertices) {
        v.pos = xf.point(v.pos);
        v.normal = xf.normal(v.normal);
        vertices.push_back(v);
    }
    // A mirroring transform turns every face inside out; put them back.
    bool mirrored = row(xf, 0).dot(row(xf, 1).cross(row(xf, 2))) < 0;
    for (Triangle t : other.triangles) {
        t.a += base, t.b += base, t.c += base;
        if (mirrored) std::swap(t.b, t.c);
        t.material += materialBase;
        triangles.push_back(t);
    }
}

void Geometry::transform(const Xf& xf) {
    // A second mesh is needed because `append` cannot read a vertex list while growing it.
    Geometry copy;
    copy.materials = materials;
    copy.append(*this, xf);
    vertices = std::move(copy.vertices);
    triangles = std::move(copy.triangles);
}

// An empty mesh gives 1e30 here and -1e30 in `boundsMax`, so its minimum is above its maximum.
V3 Geometry::boundsMin() const {
    V3 m(1e30f, 1e30f, 1e30f);
    for (const Vertex& v : vertices)
        m = {std::min(m.x, v.pos.x), std::min(m.y, v.pos.y), std::min(m.z, v.pos.z)};
    return m;
}

V3 Geometry::boundsMax() const {
    V3 m(-1e30f, -1e30f, -1e30f);
    for (const Vertex& v : vertices)
        m = {std::max(m.x, v.pos.x), std::max(m.y, v.pos.y), std::max(m.z, v.pos.z)};
    return m;
}

// Corners go around the face from the texture's top left: top right, bottom right, bottom left.
// This order also sets the normal, (p1 - p0) x (p2 - p0), which has to point out of the solid.
void addQuad(Geometry& g, const Xf& xf, V3 p0, V3 p1, V3 p2, V3 p3, const UvRect& uv) {
    V3 p[4] = {xf.point(p0), xf.point(p1), xf.point(p2), xf.point(p3)};
    V3 n = (p[1] - p[0]).cross(p[2] - p[0]).normalized();
    // If the first three corners lie on one line, the other half of the quad still gives a normal.
    if (n.length() == 0) n = (p[2] - p[0]).cross(p[3] - p[0]).normalized();
    V3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    int idx[4];
    for (int i = 0; i < 4; ++i) {
        // Each face spreads within its own plane, so corners of adjoining faces differ in
        // position. `smoothNormals` merges equal positions only, and thus leaves these edges hard.
        V3 spread = (p[i] - centre).normalized() * kHardEdge;
        idx[i] = g.addVertex(p[i] + spread, n, us[i], vs[i]);
    }
    g.addTriangle(idx[0], idx[1], idx[2], n);
    g.addTriangle(idx[0], idx[2], idx[3], n);
}

// Ear clipping in the x-z plane; y is ignored. Returns indices into `pts` in threes, n - 2
// triangles for a simple outline: five points give two clipped ears and the last three. Fewer than
// three points give none.
std::vector<int> triangulate(const std::vector<V3>& pts) {
    std::vector<int> out;
    int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    std::vector<int> ring(n);
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const V3 &a = pts[i], &b = pts[(i + 1) % n];
        // Twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2. A negative sum
        // reverses the ring, so that a positive `cross2` means a convex corner for either input
        // direction.
        area += a.x * b.z - b.x * a.z;
    }
    for (int i = 0; i < n; ++i)
        ring[i] = area > 0 ? i : n - 1 - i; // counter-clockwise in x-z
    auto cross2 = [](const V3& a, const V3& b, const V3& c) {
        return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    };
    auto inside = [&](const V3& p, const V3& a, const V3& b, const V3& c) {
        // Strict tests: a point exactly on an edge does not block an ear.
        return cross2(a, b, p) > 0 && cross2(b, c, p) > 0 && cross2(c, a, p) > 0;
    };
    int guard = 0;
    while (ring.size() > 3 && guard++ < 10000) {
        int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            if (cross2(pts[ia], pts[ib], pts[ic]) <= 0) continue; // reflex corner
            bool ear = true;
            for (int j : ring)
                if (j != ia && j != ib && j != ic && inside(pts[j], pts[ia], pts[ib], pts[ic])) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            // The ring has just become shorter than `m`, so the scan has to start afresh.
            break;
        }
        if (!clipped) break; // not a simple polygon: give up on the rest
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void addPolygon(Geometry& g, const Xf& xf, const std::vector<V3>& pts, V3 outward,
                const std::vector<float>& us, const std::vector<float>& vs) {
    // Triangulate in the plane across the largest component of the normal.
    V3 a(std::abs(outward.x), std::abs(outward.y), std::abs(outward.z));
    // Dropping an axis may turn the outline over. That does no harm: `triangulate` takes both
    // directions, and `addTriangle` orders the corners by `n`. Positions in `flat` match those in
    // `pts`, so the indices carry over by adding `base`.
    std::vector<V3> flat;
    for (const V3& p : pts) {
        if (a.y >= a.x && a.y >= a.z)
            flat.push_back({p.x, 0, p.z});
        else if (a.x >= a.z)
            flat.push_back({p.y, 0, p.z});
        else
            flat.push_back({p.x, 0, p.y});
    }
    V3 n = xf.normal(outward);
    int base = static_cast<int>(g.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i)
        g.addVertex(xf.point(pts[i]), n, us[i], vs[i]);
    std::vector<int> tris = triangulate(flat);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        g.addTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], n);
}

void addBox(Geometry& g, const Xf& xf, const UvRect& sides, const UvRect& top) {
    // A unit cube around the origin, so the scale in `xf` is the box's full size. The underside
    // uses the `sides` texture.
    const float h = 0.5f;
    // +y, -y, +x, -x, +z, -z; each face's corners with the texture's top edge upward.
    addQuad(g, xf, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, top);
    addQuad(g, xf, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, sides);
    addQuad(g, xf, {h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}, sides);
    addQuad(g, xf, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}, sides);
    addQuad(g, xf, {h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}, sides);
    addQuad(g, xf, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}, sides);
}

static void addDisc(Geometry& g, const Xf& xf, float r, float y, V3 outward, int segments,
                    const UvRect& uv) {
    std::vector<V3> pts;
    std::vector<float> us, vs;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        pts.push_back({r * std::cos(a), y, r * std::sin(a)});
        us.push_back(uv.u(0.5f + 0.5f * std::cos(a)));
        vs.push_back(uv.v(0.5f + 0.5f * std::sin(a)));
    }
    addPolygon(g, xf, pts, outward, us, vs);
}

void addCylinder(Geometry& g, const Xf& xf, float r0, float r1, int segments, const UvRect& side,
                 bool bottomCap, bool topCap, const UvRect& caps) {
    // Sides reach a hair past capped ends so that their rims stay apart.
    float y0 = bottomCap ? -kHardEdge : 0, y1 = topCap ? 1 + kHardEdge : 1;
    // With a height of 1, the side's normal rises by r0 - r1. A cone from radius 1 to 0 gives (1,
    // 1, 0) at angle 0, at right angles to its side.
    float slope = r0 - r1;
    int base = static_cast<int>(g.vertices.size());
    // One column more than there are segments: the seam's vertices are doubled so that u can end
    // at 1 instead of jumping back to 0.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments, c = std::cos(a), s = std::sin(a);
        V3 n = xf.normal(V3(c, slope, s).normalized());
        float u = side.u(static_cast<float>(i) / segments);
        g.addVertex(xf.point({r1 * c, y1, r1 * s}), n, u, side.v0);
        g.addVertex(xf.point({r0 * c, y0, r0 * s}), n, u, side.v1);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate top, bottom, so the next column is two further on. At a cone's tip t0
        // and t1 coincide and the second triangle is dropped.
        int t0 = base + 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        float a = 2 * kPi * (i + 0.5f) / segments;
        V3 out = xf.normal(V3(std::cos(a), slope, std::sin(a)).normalized());
        g.addTriangle(t0, b0, b1, out);
        g.addTriangle(t0, b1, t1, out);
    }
    if (bottomCap && r0 > 0) addDisc(g, xf, r0, 0, {0, -1, 0}, segments, caps);
    if (topCap && r1 > 0) addDisc(g, xf, r1, 1, {0, 1, 0}, segments, caps);
}

// A unit sphere with v = 0 at the +y pole and u starting at +x, then passing +z at a quarter. With
// 16 segments and 10 rings it has 17 * 11 = 187 vertices and, without the flat triangles at the
// poles, 288 triangles.
void addSphere(Geometry& g, const Xf& xf, int segments, int rings, const UvRect& uv) {
    int base = static_cast<int>(g.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * i / segments;
            V3 p(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            g.addVertex(xf.point(p), xf.normal(p), uv.u(static_cast<float>(i) / segments),
                        uv.v(static_cast<float>(r) / rings));
        }
    }
    int w = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            int a = base + r * w + i, b = a + 1, c = a + w, d = c + 1;
            V3 out = (g.vertices[a].normal + g.vertices[b].normal + g.vertices[c].normal +
                      g.vertices[d].normal);
            g.addTriangle(a, c, d, out);
            g.addTriangle(a, d, b, out);
        }
}

// The profile must run upward for the normals to face outward, and no caps are added. A vertical
// wall has dr = 0 and dy > 0, giving a normal straight away from the axis.
void addLathe(Geometry& g, const Xf& xf, const std::vector<Point2>& profile, int segments,
              const UvRect& uv) {
    size_t n = profile.size();
    if (n < 2) return;
    // v follows the length along the profile, not the point number, so unevenly spaced points do
    // not stretch the texture. The first point gets the bottom of the image.
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] +
                   std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    int base = static_cast<int>(g.vertices.size());
    for (size_t k = 0; k < n; ++k) {
        // The profile normal: the tangent turned outward.
        const Point2& a = profile[k == 0 ? 0 : k - 1];
        // Inner points take the slope between both neighbours, which shades the surface smoothly;
        // the two ends use their single edge.
        const Point2& b = profile[k + 1 < n ? k + 1 : n - 1];
        float dr = b.r - a.r, dy = b.y - a.y;
        for (int i = 0; i <= segments; ++i) {
            float ang = 2 * kPi * i / segments, c = std::cos(ang), s = std::sin(ang);
            V3 normal = V3(dy * c, -dr, dy * s).normalized();
            g.addVertex(xf.point({profile[k].r * c, profile[k].y, profile[k].r * s}),
                        xf.normal(normal), uv.u(static_cast<float>(i) / segments),
                        uv.v(1 - along[k] / along[n - 1]));
        }
    }
    int w = segments + 1;
    for (size_t k = 0; k + 1 < n; ++k)
        for (int i = 0; i < segments; ++i) {
            int a = base + static_cast<int>(k) * w + i, b = a + 1, c = a + w, d = c + 1;
            V3 out = g.vertices[a].normal + g.vertices[b].normal + g.vertices[c].normal +
                     g.vertices[d].normal;
            g.addTriangle(a, b, d, out);
            g.addTriangle(a, d, c, out);
        }
}

void addTorus(Geometry& g, const Xf& xf, float minor, int segments, int sides, const UvRect& uv) {
    int base = static_cast<int>(g.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        V3 dir(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            float b = 2 * kPi * j / sides;
            V3 n = dir * std::cos(b) + V3(0, std::sin(b), 0);
            g.addVertex(xf.point(dir + n * minor), xf.normal(n),
                        uv.u(static_cast<float>(i) / segments),
                        uv.v(static_cast<float>(j) / sides));
        }
    }
    int w = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            int a = base + i * w + j, b = a + 1, c = a + w, d = c + 1;
            V3 out = g.vertices[a].normal + g.vertices[d].normal;
            g.addTriangle(a, c, d, out);
            g.addTriangle(a, d, b, out);
        }
}

void addExtrusion(Geometry& g, const Xf& xf, const std::vector<V3>& outline, float y0, float y1,
                  const UvRect& caps, const UvRect& sides, bool bottomCap) {
    size_t n = outline.size();
    if (n < 3) return;
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f, perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, outline[i].x), maxX = std::max(maxX, outline[i].x);
        minZ = std::min(minZ, outline[i].z), maxZ = std::max(maxZ, outline[i].z);
        perimeter += (outline[(i + 1) % n] - outline[i]).length();
    }
    auto capPoints = [&](float y, std::vector<V3>& pts, std::vector<float>& us,
                         std::vector<float>& vs) {
        for (const V3& p : outline) {
            pts.push_back({p.x, y, p.z});
            // Caps are mapped over the outline's bounding box, which therefore needs some extent
            // in both x and z.
            us.push_back(caps.u((p.x - minX) / (maxX - minX)));
            vs.push_back(caps.v((maxZ - p.z) / (maxZ - minZ))); // +z at the image top
        }
    };
    std::vector<V3> pts;
    std::vector<float> us, vs;
    capPoints(y1, pts, us, vs);
    addPolygon(g, xf, pts, {0, 1, 0}, us, vs);
    if (bottomCap) {
        pts.clear(), us.clear(), vs.clear();
        capPoints(y0, pts, us, vs);
        addPolygon(g, xf, pts, {0, -1, 0}, us, vs);
    }
    // Sides: smooth around the outline, a hair taller than the caps.
    float area = 0;
    for (size_t i = 0; i < n; ++i)
        area += outline[i].x * outline[(i + 1) % n].z - outline[(i + 1) % n].x * outline[i].z;
    float along = 0;
    // The hair's breadth keeps side corners off the cap corners, so `smoothNormals` does not round
    // the rim.
    float top = y1 + kHardEdge, bottom = bottomCap ? y0 - kHardEdge : y0;
    for (size_t i = 0; i < n; ++i) {
        V3 a = outline[i], b = outline[(i + 1) % n];
        V3 edge = b - a;
        // The inside lies left of a counter-clockwise outline (in x-z), so out is right.
        V3 out = (area > 0 ? V3(edge.z, 0, -edge.x) : V3(-edge.z, 0, edge.x)).normalized();
        float ua = sides.u(along / perimeter), ub = sides.u((along + edge.length()) / perimeter);
        along += edge.length();
        V3 na = xf.normal(out);
        // Each edge gets four vertices of its own with the edge's normal. Neighbouring edges still
        // share positions, so `smoothNormals` can blend them around the outline.
        int i0 = g.addVertex(xf.point({a.x, top, a.z}), na, ua, sides.v0);
        int i1 = g.addVertex(xf.point({b.x, top, b.z}), na, ub, sides.v0);
        int i2 = g.addVertex(xf.point({b.x, bottom, b.z}), na, ub, sides.v1);
        int i3 = g.addVertex(xf.point({a.x, bottom, a.z}), na, ua, sides.v1);
        g.addTriangle(i0, i1, i2, na);
        g.addTriangle(i0, i2, i3, na);
    }
}

// Replaces each used vertex's normal by the sum over all triangles touching its position, whatever
// their bone or material. Positions must match exactly, and triangles must already be wound
// outward.
void smoothNormals(Geometry& g) {
    std::map<std::tuple<float, float, float>, V3> sums;
    auto key = [&](int i) {
        const V3& p = g.vertices[i].pos;
        return std::make_tuple(p.x, p.y, p.z);
    };
    for (const Triangle& t : g.triangles) {
        // Left at its full length, twice the triangle's area, so that large faces count for more
        // than slivers.
        V3 n = (g.vertices[t.b].pos - g.vertices[t.a].pos)
                   .cross(g.vertices[t.c].pos - g.vertices[t.a].pos);
        for (int i : {t.a, t.b, t.c})
            sums[key(i)] += n;
    }
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        auto it = sums.find(key(static_cast<int>(i)));
        if (it != sums.end()) g.vertices[i].normal = it->second.normalized();
    }
}
