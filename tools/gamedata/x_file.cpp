/*
 * Builds the whole text of a mesh file in one string: positions and faces, then normals, texture
 * coordinates and materials, each list with its count in front. Items end in a comma and the last
 * one in a semicolon, as the format asks.
 */
#include "x_file.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Infinity and NaN would print as words that are no numbers in the file, so they stop the export.
std::string num(float v) {
    if (!std::isfinite(v)) throw std::runtime_error("a mesh value is not a number");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

std::string vec(V3 v) {
    return num(v.x) + ";" + num(v.z) + ";" + num(v.y) + ";";
} // y and z swapped

std::string faces(const Geometry& g) {
    std::string s = " " + std::to_string(g.triangles.size()) + ";\n";
    for (size_t i = 0; i < g.triangles.size(); ++i) {
        const Triangle& t = g.triangles[i];
        // Exchanging two axes mirrors the shape and so reverses its winding; swapping two corners
        // turns it back. Triangle 0, 1, 2 is written as "3;1,0,2;".
        s += " 3;" + std::to_string(t.b) + "," + std::to_string(t.a) + "," + std::to_string(t.c) +
             ";" + (i + 1 < g.triangles.size() ? ",\n" : ";\n");
    }
    return s;
}

} // namespace

std::string encodeXText(const Geometry& g) {
    std::string s = "xof 0303txt 0032\n\nMesh shape {\n";
    size_t n = g.vertices.size();
    s += " " + std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i)
        s += " " + vec(g.vertices[i].pos) + (i + 1 < n ? ",\n" : ";\n");
    s += faces(g);

    s += "\n MeshNormals {\n " + std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i)
        s += " " + vec(g.vertices[i].normal) + (i + 1 < n ? ",\n" : ";\n");
    // Normals are stored per vertex, so their faces use the same indices as the positions and the
    // same text serves again.
    s += faces(g) + " }\n";

    s += "\n MeshTextureCoords {\n " + std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i)
        s += " " + num(g.vertices[i].u) + ";" + num(g.vertices[i].v) + ";" +
             (i + 1 < n ? ",\n" : ";\n");
    s += " }\n";

    // The two counts are materials and triangles; one material index per triangle follows, in
    // triangle order.
    s += "\n MeshMaterialList {\n " + std::to_string(g.materials.size()) + ";\n " +
         std::to_string(g.triangles.size()) + ";\n";
    for (size_t i = 0; i < g.triangles.size(); ++i)
        s += " " + std::to_string(g.triangles[i].material) +
             (i + 1 < g.triangles.size() ? ",\n" : ";\n");
    for (const Material& m : g.materials) {
        // The doubled semicolon closes the last number and then the colour that holds it.
        s += "\n  Material {\n   " + num(m.diffuse.r) + ";" + num(m.diffuse.g) + ";" +
             num(m.diffuse.b) + ";" + num(m.diffuse.a) + ";;\n   " + num(m.power) + ";\n   " +
             num(m.specular.x) + ";" + num(m.specular.y) + ";" + num(m.specular.z) + ";;\n   " +
             num(m.emissive.x) + ";" + num(m.emissive.y) + ";" + num(m.emissive.z) + ";;\n";
        if (!m.texture.empty()) s += "   TextureFilename {\n    \"" + m.texture + "\";\n   }\n";
        s += "  }\n";
    }
    s += " }\n}\n";
    return s;
}
