/*
 * Parses a .x file into one flat triangle mesh with a material list. parseXFile opens the body,
 * lets Parser walk the nested objects and joins the finished parts. Each mesh object is first
 * collected and checked as MeshData, then triangulate splits its vertices and cuts its polygons,
 * and the enclosing frames apply their matrices as they close, innermost first. Indices are
 * checked while they are read, so the later steps use them without testing. Named materials are
 * remembered for the whole file and have to come before the references to them.
 */
#include "platform/gpu/xfile_parser.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/gpu/xfile_reader.h"
#include "platform/os/files.h"

namespace gpu {

namespace {

using Kind = XReader::Kind;
// Marks a vertex that has not been given a normal yet.
constexpr uint32_t UNSET = 0xffffffff;
// Frames inside frames, at the most (deep skeletons stay well below).
constexpr int MAX_FRAME_DEPTH = 256;

// Template names match in any letter case, so "MESH" is read as "Mesh".
bool named(const std::string& identifier, const char* templateName) {
    return strcasecmp(identifier.c_str(), templateName) == 0;
}

// A texture name that stays inside the folder it is loaded from: absolute
// names and names that climb out are cut to their base name.
std::string safeTextureName(const std::string& name) {
    if (name.empty() || os::isSafeRelativePath(name)) return name;
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole name is kept. A
    // base name that is refused as well becomes empty, which parseMaterial turns into no texture.
    std::string base = name.substr(name.find_last_of("/\\:") + 1);
    return os::isSafeRelativePath(base) ? base : "";
}

// One Mesh object as the file gives it.
struct MeshData {
    std::vector<D3DVECTOR> positions;
    // The leading 0 makes both counts below plain subtractions. A triangle followed by a quad
    // gives {0, 3, 7}: two faces, and 7 - 3 = 4 corners for face 1.
    std::vector<uint32_t> faceStarts{0}; // face f has corners faceStarts[f] .. faceStarts[f+1]-1
    std::vector<uint32_t> corners;       // vertex of each corner
    std::vector<float> uvs;              // two per vertex, or none
    std::vector<D3DVECTOR> normals;
    // Runs parallel to corners: entry c of both lists belongs to the same corner.
    std::vector<uint32_t> normalCorners; // normal of each corner, or none
    std::vector<uint32_t> faceMaterials; // one per face, or none
    std::vector<XMaterial> materials;

    uint32_t faceCount() const { return uint32_t(faceStarts.size() - 1); }
    uint32_t cornerCount(uint32_t face) const { return faceStarts[face + 1] - faceStarts[face]; }
};

XMaterial whiteMaterial() {
    XMaterial white;
    white.material.Diffuse = {1, 1, 1, 1};
    return white;
}

// Vertices (split where one vertex meets several normals), fans and materials.
XMesh triangulate(const MeshData& m) {
    XMesh out;
    // One output vertex per position and in the same order, so the file's corner indices stay
    // valid until copies are added behind them.
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const D3DVECTOR& p = m.positions[i];
        float u = m.uvs.empty() ? 0 : m.uvs[2 * i], v = m.uvs.empty() ? 0 : m.uvs[2 * i + 1];
        out.vertices.push_back({p.x, p.y, p.z, 0, 0, 0, u, v});
    }
    std::vector<uint32_t> cornerVertex = m.corners;
    if (!m.normalCorners.empty()) {
        // The first normal a vertex meets stays with the original vertex, and each further one
        // gets a copy. A cube with 8 shared vertices and flat faces meets three normals at each,
        // so it ends up with 24.
        std::vector<uint32_t> normalOf(m.positions.size(), UNSET);
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;
        for (size_t c = 0; c < m.corners.size(); ++c) {
            uint32_t vertex = m.corners[c], normal = m.normalCorners[c];
            if (normalOf[vertex] == UNSET) normalOf[vertex] = normal;
            if (normalOf[vertex] != normal) {
                // The key is the pair, so later corners with the same vertex and normal reuse the
                // copy. The index offered is the size before the push, which is where the copy
                // lands.
                auto [it, added] =
                    copies.try_emplace({vertex, normal}, uint32_t(out.vertices.size()));
                if (added) out.vertices.push_back(out.vertices[vertex]);
                vertex = it->second;
            }
            const D3DVECTOR& n = m.normals[normal];
            // Taken only after the push above, since growing the vector would leave an earlier
            // reference dangling.
            XVertex& target = out.vertices[vertex];
            target.nx = n.x;
            target.ny = n.y;
            target.nz = n.z;
            cornerVertex[c] = vertex;
        }
    }
    bool ownMaterials = !m.materials.empty();
    // A mesh without materials gets a single white one, and its triangles then all use attribute
    // 0.
    out.materials = ownMaterials ? m.materials : std::vector<XMaterial>{whiteMaterial()};
    for (uint32_t f = 0; f < m.faceCount(); ++f) {
        uint32_t first = m.faceStarts[f];
        // Fans out from the first corner: a quad 0 1 2 3 becomes 0 1 2 and 0 2 3. A face with
        // fewer than three corners gives no triangle.
        for (uint32_t c = first + 1; c + 1 < m.faceStarts[f + 1]; ++c) {
            out.indices.insert(out.indices.end(),
                               {cornerVertex[first], cornerVertex[c], cornerVertex[c + 1]});
            // Pushed once per triangle, not per polygon, so there is one attribute for every three
            // indices.
            out.attributes.push_back(ownMaterials ? m.faceMaterials[f] : 0);
        }
    }
    return out;
}

// Row vectors: p' = p M. Normals go through the cofactors of the 3 x 3
// part (the inverse transpose up to scale), keeping their side for mirrors.
void transform(XMesh& mesh, const float m[16]) {
    float a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m[4 * r + c];
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns in a cycle builds the sign of each cofactor in.
            // Doubling x gives cofactors 1, 2, 2 on the diagonal, so a normal along (1, 1, 0)
            // turns to (1, 2, 0) and stays perpendicular to the stretched surface.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
        }
    float det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
    // The cofactors equal the inverse transpose times the determinant, so a mirror would flip the
    // normals. Mirroring x gives 1, -1, -1, and times -1 that is -1, 1, 1, which leaves a normal
    // along y as it was.
    float side = det < 0 ? -1.0f : 1.0f;
    for (XVertex& v : mesh.vertices) {
        // The old coordinates are saved because each new one needs all three.
        float x = v.x, y = v.y, z = v.z;
        v.x = x * m[0] + y * m[4] + z * m[8] + m[12];
        v.y = x * m[1] + y * m[5] + z * m[9] + m[13];
        v.z = x * m[2] + y * m[6] + z * m[10] + m[14];
        float n[3] = {v.nx, v.ny, v.nz}, t[3];
        for (int c = 0; c < 3; ++c)
            t[c] = side * (n[0] * cof[0][c] + n[1] * cof[1][c] + n[2] * cof[2][c]);
        float length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        // Meshes without normals carry zero vectors here, and dividing by their length would give
        // NaN.
        if (length > 0) {
            v.nx = t[0] / length;
            v.ny = t[1] / length;
            v.nz = t[2] / length;
        }
    }
}

// Recursive descent over the reader's tokens. The methods that read an object start just after its
// opening brace and consume its closing brace. Each returns false after fail has recorded a
// message, and callers pass that straight up without reading on.
class Parser {
  public:
    Parser(XReader& reader, std::string& error) : r_(reader), error_(error) {}

    bool parseFile(std::vector<XMesh>& parts) {
        return readChildren(
            true,
            [&](const std::string& id, const std::string& name) { return object(id, name, parts); },
            ignoreReference);
    }

  private:
    static bool ignoreReference(const std::string&) { return true; }

    bool fail(const char* why) {
        // The first message is kept, and the constant false lets callers write "return fail(...)".
        if (error_.empty()) error_ = why;
        return false;
    }

    // After an identifier: the optional name, the brace and the optional GUID.
    bool openBody(std::string& name) {
        // The name and the GUID are optional, so the results of these two takes are ignored; only
        // the brace is required.
        r_.take(Kind::Name, &name);
        if (!r_.take(Kind::Open)) return fail("an object lacks its opening brace");
        r_.take(Kind::Guid);
        return true;
    }

    // After the brace of a reference: "{ name }", "{ GUID }" or both.
    bool readReference(std::string& name) {
        r_.take(Kind::Name, &name);
        r_.take(Kind::Guid);
        return r_.take(Kind::Close) || fail("a reference is not closed");
    }

    // Child objects up to the closing brace (to the end of the file at the
    // top level). `onChild` gets each object after its opening and reads
    // through its closing brace; `onReference` gets each reference's name.
    template <class OnChild, class OnReference>
    bool readChildren(bool topLevel, OnChild onChild, OnReference onReference) {
        for (;;) {
            switch (r_.peek()) {
            case Kind::End:
                return topLevel || fail("the file ends inside an object");
            case Kind::Close:
                if (topLevel) return fail("a closing brace without an object");
                r_.take(Kind::Close);
                return true;
            // Template definitions are skipped unread, because the layouts of the known objects
            // are built into the parse methods.
            case Kind::Template:
                r_.take(Kind::Template);
                r_.take(Kind::Name);
                if (!r_.take(Kind::Open) || !r_.skipBlock()) return fail("a damaged template");
                break;
            case Kind::Name: {
                // Fresh strings for each object, so one without a name does not inherit the name
                // before it.
                std::string id, name;
                r_.take(Kind::Name, &id);
                if (!openBody(name) || !onChild(id, name)) return false;
                break;
            }
            case Kind::Open: {
                std::string name;
                r_.take(Kind::Open);
                if (!readReference(name) || !onReference(name)) return false;
                break;
            }
            // Reached when a known object still has plain values after its counts were used up.
            // Unknown objects are passed over by skip and do not get their values checked here.
            default:
                return fail("more values than the counts give, or a damaged token");
            }
        }
    }

    bool skip() { return r_.skipBlock() || fail("an object is not closed"); }
    // Ends an object whose own values have been read: further child objects are allowed and
    // ignored, and the closing brace is consumed.
    bool skipChildren() {
        return readChildren(
            false, [&](const std::string&, const std::string&) { return skip(); }, ignoreReference);
    }

    bool readFloats(float* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!r_.readFloat(values[i])) return fail("fewer values than the counts give");
        return true;
    }
    bool readVector(D3DVECTOR& v) {
        float f[3];
        if (!readFloats(f, 3)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    bool readInt(uint32_t& value) {
        return r_.readInt(value) || fail("fewer values than the counts give");
    }

    bool object(const std::string& id, const std::string& name, std::vector<XMesh>& parts) {
        if (named(id, "Mesh")) return parseMesh(parts);
        if (named(id, "Frame")) return parseFrame(parts);
        if (named(id, "Material")) {
            // The local copy is dropped. What matters is that parseMaterial records a named
            // material for later references.
            XMaterial material;
            return parseMaterial(name, material);
        }
        return skip();
    }

    bool parseFrame(std::vector<XMesh>& parts) {
        // Frames recurse through object and readChildren, so the limit bounds the stack: the 256th
        // level is still read, the next one fails.
        if (frameDepth_ == MAX_FRAME_DEPTH) return fail("frames nested too deep");
        // Parts from this index on were added by this frame or the frames inside it. Inner frames
        // have applied their own matrices by the time this one does, so a point goes through the
        // child's matrix first and then the parent's.
        size_t first = parts.size();
        // Stays the identity when the frame gives no matrix. It is applied after all children are
        // read, so the matrix may also stand behind the meshes in the file.
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        ++frameDepth_;
        bool ok = readChildren(
            false,
            [&](const std::string& id, const std::string& name) {
                if (!named(id, "FrameTransformMatrix")) return object(id, name, parts);
                return readFloats(matrix, 16) && skipChildren();
            },
            ignoreReference);
        --frameDepth_;
        if (!ok) return false;
        for (size_t i = first; i < parts.size(); ++i)
            transform(parts[i], matrix);
        return true;
    }

    bool parseMesh(std::vector<XMesh>& parts) {
        MeshData m;
        uint32_t vertexCount, faceCount;
        if (!readInt(vertexCount)) return false;
        // The list grows as values are read instead of being sized from the count, so a huge count
        // in a short file ends in a failed read and not in a huge allocation.
        for (uint32_t i = 0; i < vertexCount; ++i)
            if (!readVector(m.positions.emplace_back())) return false;
        if (!readInt(faceCount)) return false;
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t corners;
            if (!readInt(corners)) return false;
            for (uint32_t c = 0; c < corners; ++c) {
                if (!readInt(m.corners.emplace_back())) return false;
                if (m.corners.back() >= vertexCount) return fail("a face names a missing vertex");
            }
            // Recorded for faces with few or no corners too, so face numbers keep matching those
            // in the normal and material lists.
            m.faceStarts.push_back(uint32_t(m.corners.size()));
        }
        bool ok = readChildren(
            false,
            [&](const std::string& id, const std::string&) {
                if (named(id, "MeshNormals")) return parseNormals(m);
                if (named(id, "MeshTextureCoords")) return parseTextureCoords(m);
                if (named(id, "MeshMaterialList")) return parseMaterialList(m);
                return skip();
            },
            ignoreReference);
        if (!ok) return false;
        // Has to wait for the closing brace, since normals, texture coordinates and materials come
        // as child objects in any order.
        parts.push_back(triangulate(m));
        return true;
    }

    bool parseNormals(MeshData& m) {
        // A second normals object replaces the first instead of adding to it.
        m.normals.clear();
        m.normalCorners.clear();
        uint32_t count, faceCount;
        if (!readInt(count)) return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!readVector(m.normals.emplace_back())) return false;
        if (!readInt(faceCount)) return false;
        // Faces and corners must match the mesh one for one, because triangulate pairs the two
        // corner lists by position.
        if (faceCount != m.faceCount()) return fail("normals for another number of faces");
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t corners;
            if (!readInt(corners)) return false;
            if (corners != m.cornerCount(f)) return fail("normals for another number of corners");
            for (uint32_t c = 0; c < corners; ++c) {
                if (!readInt(m.normalCorners.emplace_back())) return false;
                if (m.normalCorners.back() >= count) return fail("a face names a missing normal");
            }
        }
        return skipChildren();
    }

    bool parseTextureCoords(MeshData& m) {
        uint32_t count;
        if (!readInt(count)) return false;
        // Compared before the resize, so the allocation is bounded by the vertices already read.
        if (count != m.positions.size())
            return fail("texture coordinates for another number of vertices");
        m.uvs.resize(size_t(count) * 2);
        return readFloats(m.uvs.data(), int(m.uvs.size())) && skipChildren();
    }

    bool parseMaterialList(MeshData& m) {
        uint32_t count, indexCount;
        if (!readInt(count) || !readInt(indexCount)) return false;
        if (indexCount > m.faceCount()) return fail("materials for more faces than the mesh has");
        std::vector<uint32_t> faceMaterials;
        for (uint32_t i = 0; i < indexCount; ++i) {
            if (!readInt(faceMaterials.emplace_back())) return false;
            if (faceMaterials.back() >= count) return fail("a face names a missing material");
        }
        // Materials written in place and references to named ones go into one list in file order,
        // because the face indices count through both.
        std::vector<XMaterial> materials;
        bool ok = readChildren(
            false,
            [&](const std::string& id, const std::string& name) {
                if (!named(id, "Material")) return skip();
                return parseMaterial(name, materials.emplace_back());
            },
            [&](const std::string& name) {
                auto it = namedMaterials_.find(name);
                if (it == namedMaterials_.end()) return fail("a reference to an unknown material");
                // The copy shares the texture string with the stored material, so both carry the
                // same string address.
                materials.push_back(it->second);
                return true;
            });
        if (!ok) return false;
        if (materials.size() != count)
            return fail("another number of materials than the list gives");
        // Faces past the given indices keep the last material.
        faceMaterials.resize(m.faceCount(), faceMaterials.empty() ? 0 : faceMaterials.back());
        m.faceMaterials = std::move(faceMaterials);
        m.materials = std::move(materials);
        return true;
    }

    bool parseMaterial(const std::string& name, XMaterial& out) {
        // Four diffuse values, the power, three specular and three emissive. The last two colours
        // have no alpha in the file, so it is set to 1.
        float v[11];
        if (!readFloats(v, 11)) return false;
        out.material.Diffuse = {v[0], v[1], v[2], v[3]};
        out.material.Power = v[4];
        out.material.Specular = {v[5], v[6], v[7], 1};
        out.material.Emissive = {v[8], v[9], v[10], 1};
        bool ok = readChildren(
            false,
            [&](const std::string& id, const std::string&) {
                if (!named(id, "TextureFilename")) return skip();
                std::string file;
                if (!r_.readString(file)) return fail("a texture file name is missing");
                // Handed out as a C string: it ends at a zero byte.
                file.erase(std::min(file.find('\0'), file.size()));
                std::string texture = safeTextureName(file);
                if (texture.empty())
                    out.texture.reset();
                else
                    out.texture = std::make_shared<const std::string>(std::move(texture));
                return skipChildren();
            },
            ignoreReference);
        // Stored only once the whole object is read, so the copy includes the texture. A repeated
        // name replaces the earlier entry for later references, while lists already built keep
        // their own copies.
        if (ok && !name.empty()) namedMaterials_[name] = out;
        return ok;
    }

    // Both references must outlive the parser, which owns neither object.
    XReader& r_;
    std::string& error_;
    // Shared by all meshes of the file. Unlike template names, these names are matched with their
    // letter case.
    std::map<std::string, XMaterial> namedMaterials_;
    int frameDepth_ = 0;
};

} // namespace

const std::string& XMaterial::textureName() const {
    // A static empty string gives materials without a texture something that a returned reference
    // can stay bound to.
    static const std::string none;
    return texture ? *texture : none;
}

bool parseXFile(const uint8_t* data, size_t size, XMesh& out, std::string& error) {
    // Parts are appended only after parsing has succeeded and only if they have triangles, so a
    // false return leaves the mesh empty.
    out = XMesh{};
    error.clear();
    XBody body;
    if (!openXBody(data, size, body)) {
        error = "not a readable .x file";
        return false;
    }
    XReader reader(body.data, body.size, body.binary, body.doubles);
    std::vector<XMesh> parts;
    if (!Parser(reader, error).parseFile(parts)) return false;
    for (XMesh& part : parts) {
        // A part without triangles is dropped together with its vertices and materials, so it does
        // not shift the numbering of the others.
        if (part.indices.empty()) continue;
        // Both bases are taken before this part is appended. After a first part with 8 vertices
        // and 1 material, index 0 of the second becomes 8 and its attribute 0 becomes 1.
        uint32_t vertexBase = uint32_t(out.vertices.size());
        uint32_t materialBase = uint32_t(out.materials.size());
        out.vertices.insert(out.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (uint32_t i : part.indices)
            out.indices.push_back(vertexBase + i);
        for (uint32_t a : part.attributes)
            out.attributes.push_back(materialBase + a);
        out.materials.insert(out.materials.end(), part.materials.begin(), part.materials.end());
    }
    if (out.indices.empty()) {
        error = "no faces";
        return false;
    }
    return true;
}

} // namespace gpu
