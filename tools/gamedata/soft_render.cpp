/*
 * Renders triangle meshes in software, with a depth buffer, perspective-correct textures and light
 * computed per vertex. drawShape projects and lights each vertex once, then tests the pixels in
 * each triangle's bounding box and writes those nearer than the stored depth. That depth belongs
 * to the canvas, so shapes drawn one after another with the same camera hide each other correctly.
 * framingCamera places a camera that takes in a whole shape, and portrait draws larger than asked
 * and shrinks the result to smooth its edges.
 */
#include "soft_render.h"

#include <algorithm>
#include <cmath>

namespace {

// When ok is false the other fields are only zeros and must not be used.
struct Projected {
    float x, y, z; // pixels and view depth
    bool ok;
};

struct View {
    V3 eye, xAxis, yAxis, zAxis;
    float focal, cx, cy;
    View(const Camera& c, int w, int h) {
        eye = c.eye;
        zAxis = (c.target - c.eye).normalized();
        // The up vector must not be parallel to the view direction, or this cross product is zero
        // and has no direction.
        xAxis = c.up.cross(zAxis).normalized(); // left-handed look-at
        yAxis = zAxis.cross(xAxis);
        // Distance to the picture plane in pixels. With a 90 degree field and h = 400 it is 200,
        // so a point with y = z lands 200 above the centre, on the top edge.
        focal = (h / 2.0f) / std::tan(c.fovY / 2);
        cx = w / 2.0f, cy = h / 2.0f;
    }
    Projected project(V3 p) const {
        V3 d = p - eye;
        float x = d.dot(xAxis), y = d.dot(yAxis), z = d.dot(zAxis);
        // Points closer than 0.5, or behind the eye, are refused, which also keeps the division by
        // z from blowing up.
        if (z < 0.5f) return {0, 0, 0, false};
        return {cx + x / z * focal, cy - y / z * focal, z, true};
    }
};

bool endsWithA(const std::string& name) {
    return !name.empty() && (name.back() == 'a' || name.back() == 'A');
}

} // namespace

void drawShape(Canvas& cv, const Camera& cam, const Geometry& shape, const Xf& world,
               const std::vector<const Image*>& textures, Shading shading) {
    View view(cam, cv.w, cv.h);
    const V3 lightDir = V3(-0.3f, -1.0f, 0.45f).normalized();
    std::vector<Projected> pts;
    std::vector<float> light;
    for (const Vertex& v : shape.vertices) {
        pts.push_back(view.project(world.point(v.pos)));
        V3 n = world.normal(v.normal);
        float l = 1;
        // Runs from 0.45 facing away to 1.2 facing the light; the excess over 1 is cut off when
        // the pixel is written.
        if (shading == Shading::Lit) l = 0.45f + 0.75f * std::max(0.0f, -n.dot(lightDir));
        if (shading == Shading::Model) {
            // A normal along -y gives c = 1, illum = 32 and l = 0.31. One at right angles to it or
            // pointing the other way keeps 224 and gets l = 0.90.
            float c = std::min(1.0f, n.dot(V3(0, -1, 0)));
            float illum = 224 - (c > 0 ? 192 * c : 0);
            l = (illum / 255 * 200 + 55) / 255;
        }
        light.push_back(l);
    }
    for (const Triangle& t : shape.triangles) {
        const Projected &a = pts[t.a], &b = pts[t.b], &c = pts[t.c];
        // A triangle with even one refused corner is dropped whole; it is not cut at the near
        // limit.
        if (!a.ok || !b.ok || !c.ok) continue;
        // Twice the signed area, with y pointing down: (0,0), (10,0), (0,10) gives 100 and is
        // drawn. Dropping zero as well protects the divisions by area below.
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area <= 0) continue; // counter-clockwise on screen: a back face, culled
        const Material& mat = shape.materials[t.material];
        // Textures are matched to materials by index. A short list or a null entry leaves the
        // triangle untextured.
        const Image* tex =
            t.material < static_cast<int>(textures.size()) ? textures[t.material] : nullptr;
        bool alphaTest = endsWithA(mat.texture);
        // Cut-out materials lose their shading only under Lit; Model still lights them.
        Shading sh = alphaTest && shading == Shading::Lit ? Shading::Unlit : shading;
        const Vertex &va = shape.vertices[t.a], &vb = shape.vertices[t.b],
                     &vc = shape.vertices[t.c];
        float la = sh == Shading::Unlit ? 1 : light[t.a],
              lb = sh == Shading::Unlit ? 1 : light[t.b],
              lc = sh == Shading::Unlit ? 1 : light[t.c];
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(cv.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Each weight is 1 at its own corner and 0 on the opposite side. Pixels exactly on
                // a side pass the test, so neighbouring triangles leave no gap.
                float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // On screen 1/z varies linearly and z does not. Halfway between depths 1 and 3, iz
                // = 2/3 and z = 1.5, not 2. Texture coordinates are divided by z and multiplied
                // back for the same reason.
                float iz = w0 / a.z + w1 / b.z + w2 / c.z;
                float z = 1 / iz;
                float& d = cv.depth[y * cv.w + x];
                if (z >= d) continue;
                float u = (w0 * va.u / a.z + w1 * vb.u / b.z + w2 * vc.u / c.z) * z;
                float v = (w0 * va.v / a.z + w1 * vb.v / b.z + w2 * vc.v / c.z) * z;
                Rgba col = mat.diffuse;
                if (sh != Shading::Lit) col = {1, 1, 1, 1};
                if (tex) {
                    Rgba s = tex->sample(u, v);
                    // Leaves before the depth is stored, so a hole in the texture does not hide
                    // what is drawn behind it later.
                    if (alphaTest && s.a < 34 / 255.0f) continue;
                    col = {col.r * s.r, col.g * s.g, col.b * s.b, 1};
                }
                float l = w0 * la + w1 * lb + w2 * lc;
                d = z;
                cv.color.at(x, y) = {std::min(1.0f, col.r * l), std::min(1.0f, col.g * l),
                                     std::min(1.0f, col.b * l), 1};
            }
    }
}

Camera framingCamera(const Geometry& shape, V3 from, float margin) {
    V3 lo = shape.boundsMin(), hi = shape.boundsMax(), mid = (lo + hi) * 0.5f;
    // Half the diagonal of the bounds, the radius of a sphere around the shape. The floor of 0.5
    // keeps the camera off a tiny or empty extent.
    float r = std::max(0.5f, (hi - lo).length() * 0.5f) * margin;
    Camera cam;
    cam.target = mid;
    // Sine, not tangent, puts the whole sphere inside the view: a 60 degree field gives a distance
    // of 2r. The direction `from` must not be zero.
    cam.eye = mid + from.normalized() * (r / std::sin(cam.fovY / 2));
    return cam;
}

Image portrait(const Geometry& shape, const std::vector<const Image*>& textures, Shading shading,
               const Camera& cam, int size) {
    int k = size > 160 ? 3 : 4; // supersampling; large pictures need less
    // Starts fully transparent, so the shrinking step turns partly covered edges into partial
    // alpha. A size of 100 is drawn at 400, and 200 at 600.
    Canvas cv(size * k, size * k, Rgba{});
    drawShape(cv, cam, shape, Xf(), textures, shading);
    return resized(cv.color, size, size);
}
