// Shapes built in code, in the game's left-handed space (x right, y up,
// z forward). A triangle (a, b, c) faces the way cross(b - a, c - a) points;
// every builder turns its triangles to face outward.
#pragma once

#include <string>
#include <vector>

#include "raster.h"
#include "vec.h"

struct Point2 {
    float r, y;
};

struct Vertex {
    V3 pos;
    V3 normal;
    float u = 0, v = 0;
    int bone = 0;
};

struct Triangle {
    int a, b, c;
    int material;
};

struct Material {
    Rgba diffuse{1, 1, 1, 1};
    float power = 0;
    V3 specular;
    V3 emissive;
    std::string texture; // file name beside the mesh; empty for none
};

// A region of a texture: u0, v0 top-left to u1, v1 bottom-right.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float u(float t) const { return u0 + (u1 - u0) * t; }
    float v(float t) const { return v0 + (v1 - v0) * t; }
};

// Affine transform p' = M p + t; composed right to left (a * b applies b first).
struct Xf {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t;

    static Xf translate(V3 d);
    static Xf scale(V3 s);
    static Xf scale(float s) { return scale(V3(s, s, s)); }
    static Xf rotateX(float a);
    static Xf rotateY(float a);
    static Xf rotateZ(float a);
    Xf operator*(const Xf& o) const;
    V3 point(V3 p) const;
    V3 direction(V3 d) const;
    V3 normal(V3 n) const; // through the inverse transpose, normalised
};

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Material> materials;
    int material = 0; // material of the faces added next
    int bone = 0;     // bone of the vertices added next

    int addMaterial(const Material& m);
    int addVertex(V3 pos, V3 normal, float u, float v);
    // Turned if needed so that it faces along `outward`.
    void addTriangle(int a, int b, int c, V3 outward);
    // Appends another shape through a transform, keeping its materials as they are
    // numbered here (the other shape's material numbers are offset by `materialBase`).
    void append(const Geometry& other, const Xf& xf, int materialBase = 0);
    void transform(const Xf& xf);
    V3 boundsMin() const;
    V3 boundsMax() const;
};

// Builders: each adds faces of the current material and bone, through `xf`.
// Flat faces are hard: their corners are spread a hair apart so that the mesh
// loader's seam smoothing keeps their edges crisp.
void addQuad(Geometry& g, const Xf& xf, V3 p0, V3 p1, V3 p2, V3 p3, const UvRect& uv);
void addPolygon(Geometry& g, const Xf& xf, const std::vector<V3>& pts, V3 outward,
                const std::vector<float>& us, const std::vector<float>& vs);
// Unit cube -0.5..0.5; `top` for +y, `sides` for the other five faces.
void addBox(Geometry& g, const Xf& xf, const UvRect& sides, const UvRect& top);
inline void addBox(Geometry& g, const Xf& xf, const UvRect& uv) {
    addBox(g, xf, uv, uv);
}
// Frustum along +y from y 0 (radius r0) to y 1 (radius r1), smooth sides; u around, v along.
void addCylinder(Geometry& g, const Xf& xf, float r0, float r1, int segments, const UvRect& side,
                 bool bottomCap, bool topCap, const UvRect& caps);
// Unit sphere, smooth; u around, v from top to bottom.
void addSphere(Geometry& g, const Xf& xf, int segments, int rings, const UvRect& uv);
// Surface of revolution about +y through profile points (radius, height) from
// the bottom up; smooth. u around, v along the profile from top to bottom.
void addLathe(Geometry& g, const Xf& xf, const std::vector<Point2>& profile, int segments,
              const UvRect& uv);
// Ring about the y axis: major radius 1, minor radius `minor`.
void addTorus(Geometry& g, const Xf& xf, float minor, int segments, int sides, const UvRect& uv);
// A flat outline in the x-z plane (any winding, simple polygon) extruded from y0 to y1.
// Caps take planar uvs from the outline's box into `caps`; sides into `sides`.
void addExtrusion(Geometry& g, const Xf& xf, const std::vector<V3>& outline, float y0, float y1,
                  const UvRect& caps, const UvRect& sides, bool bottomCap = true);
// Smooth normals from the faces: each vertex takes the average direction of
// the faces around every vertex at its position (after reshaping a shape).
void smoothNormals(Geometry& g);
// Triangle indices (into pts) covering a simple polygon in the x-z plane.
std::vector<int> triangulate(const std::vector<V3>& pts);
