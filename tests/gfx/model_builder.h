// Builds model files in memory from a short description, for tests and
// benchmarks: every damaged case is a variation of a valid file.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/types.h"
#include "gfx/model.h"

namespace mdl {

struct Bone {
    int parent = -1;
    int controller[6] = {-1, -1, -1, -1, -1, -1};
    float value[6] = {};
    float scale[6] = {1, 1, 1, 1, 1, 1};
};

struct Controller {
    int type = 0x20;
    float start = 0, end = 360;
    int index = 0;
};

// One run of packed values: the stored values and the frames it covers.
struct Run {
    std::vector<int16_t> values;
    int total = 1;
};
// A channel's runs; none means the channel is not animated.
using Channel = std::vector<Run>;
using BoneAnimation = std::array<Channel, 6>;

struct Sequence {
    std::string label = "idle";
    float frameRate = 10;
    int frameCount = 1;
    int motionType = 0, motionBone = 0;
    int blendType[2] = {};
    float blendStart[2] = {}, blendEnd[2] = {};
    int group = 0;
    // [blend][bone]; the number of blends is the blend count (at least one is written).
    std::vector<std::vector<BoneAnimation>> blends;
};

// A strip or fan; each vertex is vertex index, normal index, s, t.
struct Strip {
    bool fan = false;
    std::vector<std::array<int16_t, 4>> vertices;
};

struct Mesh {
    int skinReference = 0;
    int normalCount = 0;
    std::vector<Strip> strips;
};

struct SubModel {
    std::vector<Vec3> vertices;
    std::vector<uint8_t> vertexBones;
    std::vector<Vec3> normals;
    std::vector<uint8_t> normalBones;
    std::vector<Mesh> meshes;
};

struct BodyPart {
    int base = 1;
    std::vector<SubModel> models;
};

struct Texture {
    std::string name = "skin.bmp";
    int flags = 0, width = 16, height = 16;
};

struct Spec {
    std::vector<Bone> bones;
    std::vector<Controller> controllers;
    std::vector<Sequence> sequences;
    int groupCount = 1;
    std::vector<Texture> textures;
    // The textures and skins go into a texture file of their own.
    bool separateTextureFile = false;
    int skinReferenceCount = 1;
    std::vector<std::vector<int16_t>> skinFamilies{{0}};
    std::vector<BodyPart> bodyParts;
};

struct Files {
    std::vector<uint8_t> file;
    std::vector<uint8_t> textureFile; // empty unless the main file has no textures
    std::map<int, std::vector<uint8_t>> groupFiles;
};

namespace detail {

class Writer {
  public:
    std::vector<uint8_t> bytes;

    size_t size() const { return bytes.size(); }
    size_t reserve(size_t n) {
        size_t at = bytes.size();
        bytes.resize(at + n);
        return at;
    }
    void i32(size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void f32(size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }
    void i16(size_t at, int16_t v) { std::memcpy(&bytes[at], &v, 2); }
    void u8(size_t at, uint8_t v) { bytes[at] = v; }
    void text(size_t at, const std::string& s, size_t length) {
        std::memcpy(&bytes[at], s.data(), std::min(s.size(), length));
    }
    void vec3(size_t at, const Vec3& v) {
        f32(at, v.x);
        f32(at + 4, v.y);
        f32(at + 8, v.z);
    }
};

inline void header(Writer& w, const char* id) {
    w.reserve(244);
    w.text(0, id, 4);
    w.i32(4, 10);
}

// Appends a table of the items, each written by put(offset, item), and
// stores its offset in `field` (and its length in `countField` unless 0).
template <typename T, typename Put>
void writeTable(Writer& w, size_t countField, size_t field, const std::vector<T>& items,
                size_t itemSize, Put put) {
    size_t at = w.reserve(itemSize * items.size());
    if (countField) w.i32(countField, static_cast<int32_t>(items.size()));
    w.i32(field, static_cast<int32_t>(at));
    for (size_t i = 0; i < items.size(); ++i)
        put(at + itemSize * i, items[i]);
}

// The bone records of every blend, then the packed runs they point to.
inline size_t writeAnimation(Writer& w, const Sequence& s, size_t bones) {
    size_t blends = s.blends.empty() ? 1 : s.blends.size();
    size_t start = w.reserve(blends * bones * 12);
    for (size_t b = 0; b < s.blends.size(); ++b)
        for (size_t i = 0; i < bones && i < s.blends[b].size(); ++i) {
            size_t record = start + (b * bones + i) * 12;
            for (int j = 0; j < 6; ++j) {
                const Channel& c = s.blends[b][i][j];
                if (c.empty()) continue;
                size_t offset = w.size() - record;
                if (offset > 0xffff) throw std::runtime_error("animation too far");
                w.bytes[record + 2 * j] = static_cast<uint8_t>(offset);
                w.bytes[record + 2 * j + 1] = static_cast<uint8_t>(offset >> 8);
                for (const Run& r : c) {
                    size_t h = w.reserve(2 + 2 * r.values.size());
                    w.u8(h, static_cast<uint8_t>(r.values.size()));
                    w.u8(h + 1, static_cast<uint8_t>(r.total));
                    for (size_t v = 0; v < r.values.size(); ++v)
                        w.i16(h + 2 + 2 * v, r.values[v]);
                }
            }
        }
    return start;
}

inline void writeTextures(Writer& w, const Spec& spec) {
    writeTable(w, 180, 184, spec.textures, 80, [&](size_t o, const Texture& t) {
        w.text(o, t.name, 63);
        w.i32(o + 64, t.flags);
        w.i32(o + 68, t.width);
        w.i32(o + 72, t.height);
    });
    w.i32(192, spec.skinReferenceCount);
    w.i32(196, static_cast<int32_t>(spec.skinFamilies.size()));
    size_t skins = w.reserve(2 * spec.skinReferenceCount * spec.skinFamilies.size());
    w.i32(200, static_cast<int32_t>(skins));
    for (size_t f = 0; f < spec.skinFamilies.size(); ++f)
        for (int r = 0; r < spec.skinReferenceCount; ++r)
            w.i16(skins + 2 * (f * spec.skinReferenceCount + r),
                  r < static_cast<int>(spec.skinFamilies[f].size()) ? spec.skinFamilies[f][r] : 0);
}

inline void writeSubModel(Writer& w, size_t o, const SubModel& m) {
    auto putByte = [&](size_t at, uint8_t v) { w.u8(at, v); };
    auto putVec3 = [&](size_t at, const Vec3& v) { w.vec3(at, v); };
    w.i32(o + 80, static_cast<int32_t>(m.vertices.size()));
    w.i32(o + 92, static_cast<int32_t>(m.normals.size()));
    writeTable(w, 0, o + 84, m.vertexBones, 1, putByte);
    writeTable(w, 0, o + 88, m.vertices, 12, putVec3);
    writeTable(w, 0, o + 96, m.normalBones, 1, putByte);
    writeTable(w, 0, o + 100, m.normals, 12, putVec3);
    writeTable(w, o + 72, o + 76, m.meshes, 20, [&](size_t mo, const Mesh& mesh) {
        w.i32(mo + 4, static_cast<int32_t>(w.size()));
        w.i32(mo + 8, mesh.skinReference);
        w.i32(mo + 12, mesh.normalCount);
        for (const Strip& s : mesh.strips) {
            int n = static_cast<int>(s.vertices.size());
            size_t c = w.reserve(2 + 8 * n);
            w.i16(c, static_cast<int16_t>(s.fan ? -n : n));
            for (int k = 0; k < n; ++k)
                for (int e = 0; e < 4; ++e)
                    w.i16(c + 2 + 8 * k + 2 * e, s.vertices[k][e]);
        }
        w.reserve(2); // the closing 0
    });
}

} // namespace detail

inline Files build(const Spec& spec) {
    using detail::Writer;
    Writer w;
    Files out;
    detail::header(w, "IDST");
    size_t bones = spec.bones.size();
    int index = 0;
    detail::writeTable(w, 140, 144, spec.bones, 112, [&](size_t o, const Bone& b) {
        w.text(o, "bone" + std::to_string(index++), 31);
        w.i32(o + 32, b.parent);
        for (int j = 0; j < 6; ++j) {
            w.i32(o + 40 + 4 * j, b.controller[j]);
            w.f32(o + 64 + 4 * j, b.value[j]);
            w.f32(o + 88 + 4 * j, b.scale[j]);
        }
    });
    detail::writeTable(w, 148, 152, spec.controllers, 24, [&](size_t o, const Controller& c) {
        w.i32(o + 4, c.type);
        w.f32(o + 8, c.start);
        w.f32(o + 12, c.end);
        w.i32(o + 20, c.index);
    });
    w.i32(172, spec.groupCount);
    w.i32(176, static_cast<int32_t>(w.reserve(104 * std::max(spec.groupCount, 0))));

    detail::writeTable(w, 164, 168, spec.sequences, 176, [&](size_t o, const Sequence& s) {
        w.text(o, s.label, 31);
        w.f32(o + 32, s.frameRate);
        w.i32(o + 56, s.frameCount);
        w.i32(o + 68, s.motionType);
        w.i32(o + 72, s.motionBone);
        w.i32(o + 120, static_cast<int32_t>(std::max<size_t>(s.blends.size(), 1)));
        for (int b = 0; b < 2; ++b) {
            w.i32(o + 128 + 4 * b, s.blendType[b]);
            w.f32(o + 136 + 4 * b, s.blendStart[b]);
            w.f32(o + 144 + 4 * b, s.blendEnd[b]);
        }
        w.i32(o + 156, s.group);
        if (s.group == 0) {
            w.i32(o + 124, static_cast<int32_t>(detail::writeAnimation(w, s, bones)));
            return;
        }
        Writer g;
        g.bytes = out.groupFiles[s.group];
        if (g.bytes.empty()) {
            g.reserve(8);
            g.text(0, "IDSQ", 4);
        }
        w.i32(o + 124, static_cast<int32_t>(detail::writeAnimation(g, s, bones)));
        out.groupFiles[s.group] = g.bytes;
    });

    if (!spec.separateTextureFile) {
        detail::writeTextures(w, spec);
    } else {
        Writer t;
        detail::header(t, "IDST");
        detail::writeTextures(t, spec);
        out.textureFile = t.bytes;
    }

    detail::writeTable(w, 204, 208, spec.bodyParts, 76, [&](size_t o, const BodyPart& part) {
        w.i32(o + 68, part.base);
        detail::writeTable(w, o + 64, o + 72, part.models, 112,
                           [&](size_t mo, const SubModel& m) { detail::writeSubModel(w, mo, m); });
    });
    w.i32(72, static_cast<int32_t>(w.size()));
    out.file = w.bytes;
    return out;
}

// A flat rectangle of two triangles in the model's x-y plane (z = 0),
// facing +z, on one bone: a strip of four vertices wound as model files wind
// their outer faces. The texture's corners go to its corners.
inline SubModel rectangle(float x0, float x1, float y0, float y1, uint8_t bone = 0) {
    SubModel m;
    m.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}};
    m.vertexBones.assign(4, bone);
    m.normals = {{0, 0, 1}};
    m.normalBones = {bone};
    Mesh mesh;
    mesh.normalCount = 1;
    mesh.strips.push_back({false, {{0, 0, 0, 0}, {2, 0, 0, 16}, {1, 0, 16, 0}, {3, 0, 16, 16}}});
    m.meshes.push_back(mesh);
    return m;
}

inline SubModel square(float half, uint8_t bone = 0) {
    return rectangle(-half, half, -half, half, bone);
}

// One root bone, the "idle" sequence without animation, one texture and a square.
inline Spec simpleSpec() {
    Spec s;
    s.bones.resize(1);
    s.sequences.resize(1);
    s.textures.resize(1);
    s.bodyParts.push_back({1, {square(10)}});
    return s;
}

// The files as the model cache would share them.
inline ModelBuffer share(const std::vector<uint8_t>& bytes) {
    return std::make_shared<const std::vector<uint8_t>>(bytes);
}

// Gives the model the built files; false when they are refused.
inline bool attach(Model& model, const Files& f) {
    ModelBuffer file = share(f.file);
    ModelBuffer textures = f.textureFile.empty() ? file : share(f.textureFile);
    int32_t groups = 1;
    readModelHeaderField(f.file, 172, groups);
    std::vector<ModelBuffer> groupFiles(std::max(groups, 1));
    for (const auto& [g, bytes] : f.groupFiles)
        if (g >= 0 && g < groups) groupFiles[g] = share(bytes);
    return model.setFiles(file, textures, groupFiles);
}

inline bool parses(const Files& f) {
    Model m;
    return attach(m, f);
}

} // namespace mdl
