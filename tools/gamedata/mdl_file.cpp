#include "mdl_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "bytes.h"

V3 toModelAxes(V3 g) {
    return {g.z, -g.x, g.y};
}
V3 toGameAxes(V3 m) {
    return {-m.y, m.z, m.x};
}

namespace {

constexpr int kHeaderSize = 244;

// Header field offsets.
enum : int {
    kLength = 72,
    kBbMin = 112,
    kBones = 140,
    kSequences = 164,
    kGroups = 172,
    kTextures = 180,
    kSkins = 192,
    kBodyParts = 204,
    kTransitionIndex = 240,
};

// One bone's value at one frame of a sequence: six channels.
struct Channels {
    float v[6];
};

float ease(float t) {
    return 0.5f - 0.5f * std::cos(t * kPi);
}

// Position and rotation channels of `bone` at every frame, in model axes,
// relative to the parent (position) as the file stores them.
std::vector<Channels> sampleBone(const MdlModel& m, const MdlSequence& s, int bone) {
    const MdlBone& b = m.bones[bone];
    V3 rest = toModelAxes(b.parent < 0 ? b.pivot : b.pivot - m.bones[b.parent].pivot);
    std::vector<Channels> out(s.frames);
    const std::vector<MdlKey>* keys =
        bone < static_cast<int>(s.keys.size()) ? &s.keys[bone] : nullptr;
    for (int f = 0; f < s.frames; ++f) {
        V3 offset, angles;
        if (keys && !keys->empty()) {
            // Keys loop: after the last key the pose eases back to the first at the end.
            std::vector<MdlKey> k = *keys;
            MdlKey wrap = k.front();
            wrap.frame = s.frames - 1;
            if (k.back().frame < wrap.frame) k.push_back(wrap);
            size_t i = 0;
            while (i + 1 < k.size() && k[i + 1].frame <= f)
                ++i;
            if (i + 1 >= k.size() || f <= k[i].frame) {
                offset = k[i].offset, angles = k[i].angles;
            } else {
                float t = static_cast<float>(f - k[i].frame) / (k[i + 1].frame - k[i].frame);
                if (!s.linear) t = ease(t);
                offset = k[i].offset + (k[i + 1].offset - k[i].offset) * t;
                angles = k[i].angles + (k[i + 1].angles - k[i].angles) * t;
            }
        }
        V3 p = rest + toModelAxes(offset);
        out[f] = {{p.x, p.y, p.z, angles.x, angles.y, angles.z}};
    }
    return out;
}

struct BoneRest {
    float value[6];
    float scale[6];
};

// Rest values and the per-channel scale of the packed values, over all sequences.
std::vector<BoneRest> boneRests(const MdlModel& m) {
    std::vector<BoneRest> rests(m.bones.size());
    for (size_t b = 0; b < m.bones.size(); ++b) {
        const MdlBone& bone = m.bones[b];
        V3 rest =
            toModelAxes(bone.parent < 0 ? bone.pivot : bone.pivot - m.bones[bone.parent].pivot);
        float value[6] = {rest.x, rest.y, rest.z, 0, 0, 0};
        float largest[6] = {};
        for (const MdlSequence& s : m.sequences)
            for (const Channels& c : sampleBone(m, s, static_cast<int>(b)))
                for (int i = 0; i < 6; ++i)
                    largest[i] = std::max(largest[i], std::abs(c.v[i] - value[i]));
        for (int i = 0; i < 6; ++i) {
            rests[b].value[i] = value[i];
            rests[b].scale[i] = largest[i] > 0 ? largest[i] / 16000.0f : 1.0f / 16000.0f;
        }
    }
    return rests;
}

// The animation of one sequence: bone count x 12-byte records, then the runs.
Bytes encodeAnimation(const MdlModel& m, const MdlSequence& s, const std::vector<BoneRest>& rests) {
    if (s.frames < 2 || s.frames > 255) throw std::invalid_argument("sequence frames out of range");
    ByteWriter w;
    size_t bones = m.bones.size();
    w.zeros(bones * 12);
    for (size_t b = 0; b < bones; ++b) {
        std::vector<Channels> samples = sampleBone(m, s, static_cast<int>(b));
        for (int ch = 0; ch < 6; ++ch) {
            std::vector<int> packed;
            bool moves = false;
            for (const Channels& c : samples) {
                int v = static_cast<int>(
                    std::lround((c.v[ch] - rests[b].value[ch]) / rests[b].scale[ch]));
                packed.push_back(v);
                moves = moves || v != 0;
            }
            if (!moves) continue; // offset 0: the channel keeps its rest value
            size_t record = b * 12;
            size_t offset = w.size() - record;
            if (offset > 0xffff) throw std::runtime_error("animation data too large");
            w.patch16(record + 2 * ch, static_cast<int>(offset));
            w.u8(static_cast<uint8_t>(packed.size())); // valid
            w.u8(static_cast<uint8_t>(packed.size())); // total
            for (int v : packed)
                w.i16(v);
            // A closing run, so that a look at "the next run" stays in the data.
            w.u8(1), w.u8(1), w.i16(packed.front());
        }
    }
    return w.data();
}

// Triangle commands, vertex and normal tables of the one body-part model.
struct ModelTables {
    std::vector<V3> vertices;
    std::vector<uint8_t> vertexBones;
    std::vector<V3> normals;
    std::vector<uint8_t> normalBones;
    struct Mesh {
        int skinRef = 0;
        int firstNormal = 0, normalCount = 0, triangles = 0;
        std::vector<int16_t> commands;
    };
    std::vector<Mesh> meshes;
};

// Index of (v, bone) in a table of unique entries, appended when new.
int intern(std::map<std::tuple<float, float, float, int>, int>& index, std::vector<V3>& values,
           std::vector<uint8_t>& bones, V3 v, int bone) {
    auto key = std::make_tuple(v.x, v.y, v.z, bone);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    values.push_back(v);
    bones.push_back(static_cast<uint8_t>(bone));
    return index[key] = static_cast<int>(values.size()) - 1;
}

ModelTables buildTables(const MdlModel& m) {
    ModelTables t;
    const Geometry& g = m.shape;
    std::map<std::tuple<float, float, float, int>, int> vertexIndex;
    auto vertexOf = [&](const Vertex& v) {
        V3 local = toModelAxes(v.pos - m.bones[v.bone].pivot);
        return intern(vertexIndex, t.vertices, t.vertexBones, local, v.bone);
    };
    for (size_t ref = 0; ref < g.materials.size(); ++ref) {
        ModelTables::Mesh mesh;
        mesh.skinRef = static_cast<int>(ref);
        mesh.firstNormal = static_cast<int>(t.normals.size());
        std::map<std::tuple<float, float, float, int>, int> normalIndex;
        auto normalOf = [&](const Vertex& v) {
            return intern(normalIndex, t.normals, t.normalBones, toModelAxes(v.normal), v.bone);
        };
        const MdlTexture& tex = m.textures[m.skinFamilies[0][ref]];
        auto corner = [&](int index) {
            const Vertex& v = g.vertices[index];
            mesh.commands.insert(mesh.commands.end(),
                                 {static_cast<int16_t>(vertexOf(v)),
                                  static_cast<int16_t>(normalOf(v)),
                                  static_cast<int16_t>(std::lround(v.u * tex.width)),
                                  static_cast<int16_t>(std::lround(v.v * tex.height))});
        };
        std::vector<const Triangle*> tris;
        for (const Triangle& tri : g.triangles)
            if (tri.material == static_cast<int>(ref)) tris.push_back(&tri);
        for (size_t i = 0; i < tris.size(); ++i) {
            const Triangle& a = *tris[i];
            // Two triangles (p, q, r), (p, r, s) of a quad make a strip q, r, p, s.
            if (i + 1 < tris.size() && tris[i + 1]->a == a.a && tris[i + 1]->b == a.c) {
                mesh.commands.push_back(4);
                for (int index : {a.b, a.c, a.a, tris[i + 1]->c})
                    corner(index);
                mesh.triangles += 2;
                ++i;
            } else {
                mesh.commands.push_back(-3); // a fan of three
                for (int index : {a.a, a.b, a.c})
                    corner(index);
                mesh.triangles += 1;
            }
        }
        mesh.commands.push_back(0);
        mesh.normalCount = static_cast<int>(t.normals.size()) - mesh.firstNormal;
        t.meshes.push_back(std::move(mesh));
    }
    if (t.vertices.size() > 2048 || t.normals.size() > 2048)
        throw std::runtime_error(m.name + ": more than 2048 vertices or normals");
    return t;
}

void writeHeader(ByteWriter& w, const char* id, const std::string& name) {
    w.tag(id);
    w.i32(10);
    w.text(name, 64);
    w.zeros(kHeaderSize - w.size());
}

// Texture table and skin table, with the header fields that point at them.
void writeTextures(ByteWriter& w, const MdlModel& m, bool withRecords) {
    if (withRecords) {
        w.align(4);
        w.patch32(kTextures, static_cast<int>(m.textures.size()));
        w.patch32(kTextures + 4, static_cast<int>(w.size()));
        for (const MdlTexture& t : m.textures) {
            w.text(t.name, 64);
            w.i32(t.flags);
            w.i32(t.width);
            w.i32(t.height);
            w.i32(0); // pixels are not embedded: the image file beside the model is used
        }
        w.patch32(kTextures + 8, static_cast<int>(w.size()));
    }
    w.align(4);
    w.patch32(kSkins, static_cast<int>(m.skinFamilies[0].size()));
    w.patch32(kSkins + 4, static_cast<int>(m.skinFamilies.size()));
    w.patch32(kSkins + 8, static_cast<int>(w.size()));
    for (const auto& family : m.skinFamilies)
        for (int t : family)
            w.i16(t);
}

void finish(ByteWriter& w) {
    w.align(4);
    w.patch32(kLength, static_cast<int>(w.size()));
}

} // namespace

MdlFiles encodeMdl(const MdlModel& m) {
    if (m.bones.empty() || m.bones.size() > 128)
        throw std::invalid_argument(m.name + ": bone count");
    if (m.skinFamilies.empty() || m.skinFamilies[0].size() != m.shape.materials.size())
        throw std::invalid_argument(m.name + ": one skin reference per material");
    std::vector<BoneRest> rests = boneRests(m);
    ModelTables tables = buildTables(m);
    std::string stem = m.name.substr(0, m.name.size() - 4);

    ByteWriter w;
    writeHeader(w, "IDST", m.name);
    V3 lo = toModelAxes(m.shape.boundsMin()), hi = toModelAxes(m.shape.boundsMax());
    V3 bbMin(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z));
    V3 bbMax(std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z));
    const float box[6] = {bbMin.x, bbMin.y, bbMin.z, bbMax.x, bbMax.y, bbMax.z};
    for (int i = 0; i < 6; ++i)
        w.patchF32(kBbMin + 4 * i, box[i]);

    // Bones.
    w.patch32(kBones, static_cast<int>(m.bones.size()));
    w.patch32(kBones + 4, static_cast<int>(w.size()));
    w.patch32(kBones + 12, static_cast<int>(w.size())); // no bone controllers
    for (size_t b = 0; b < m.bones.size(); ++b) {
        w.text(m.bones[b].name, 32);
        w.i32(m.bones[b].parent);
        w.i32(0);
        for (int i = 0; i < 6; ++i)
            w.i32(-1);
        for (float v : rests[b].value)
            w.f32(v);
        for (float v : rests[b].scale)
            w.f32(v);
    }

    // Sequences, their groups, then group 0's animations.
    w.patch32(kSequences, static_cast<int>(m.sequences.size()));
    w.patch32(kSequences + 4, static_cast<int>(w.size()));
    std::vector<size_t> animIndexAt;
    for (const MdlSequence& s : m.sequences) {
        size_t start = w.size();
        w.text(s.label, 32);
        w.f32(s.fps);
        w.zeros(20);
        w.i32(s.frames);
        w.zeros(36);
        for (V3 v : {bbMin, bbMax})
            w.f32(v.x), w.f32(v.y), w.f32(v.z);
        w.i32(1); // blends
        animIndexAt.push_back(w.size());
        w.i32(0);
        w.zeros(8);         // blend types
        w.zeros(8);         // blend starts
        w.f32(1), w.f32(0); // blend ends
        w.zeros(4);         // blend parent
        w.i32(s.group);
        w.zeros(176 - (w.size() - start));
    }
    w.patch32(kGroups, m.groupCount);
    w.patch32(kGroups + 4, static_cast<int>(w.size()));
    for (int g = 0; g < m.groupCount; ++g) {
        w.text(g == 0 ? "default" : "", 32);
        char file[64] = "";
        if (g > 0) std::snprintf(file, sizeof file, "model\\%s%02d.mdl", stem.c_str(), g);
        w.text(file, 64);
        w.i32(0);
        w.i32(0); // data offset: group 0's animations are addressed from the file start
    }
    MdlFiles files;
    std::vector<ByteWriter> groupFiles(m.groupCount > 1 ? m.groupCount - 1 : 0);
    for (size_t i = 0; i < groupFiles.size(); ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "model\\%s%02d.mdl", stem.c_str(),
                      static_cast<int>(i + 1));
        groupFiles[i].tag("IDSQ");
        groupFiles[i].i32(10);
        groupFiles[i].text(file, 64);
        groupFiles[i].i32(0);
    }
    for (size_t i = 0; i < m.sequences.size(); ++i) {
        const MdlSequence& s = m.sequences[i];
        if (s.group < 0 || s.group >= m.groupCount) throw std::invalid_argument(m.name + ": group");
        Bytes anim = encodeAnimation(m, s, rests);
        ByteWriter& target = s.group == 0 ? w : groupFiles[s.group - 1];
        target.align(4);
        w.patch32(animIndexAt[i], static_cast<int>(target.size()));
        for (uint8_t b : anim)
            target.u8(b);
    }
    for (ByteWriter& gf : groupFiles) {
        gf.align(4);
        gf.patch32(68, static_cast<int>(gf.size()));
        files.groups.push_back(gf.data());
    }

    // One body part with one model.
    w.align(4);
    w.patch32(kBodyParts, 1);
    w.patch32(kBodyParts + 4, static_cast<int>(w.size()));
    w.text("body", 64);
    w.i32(1);
    w.i32(1);
    size_t modelIndexAt = w.size();
    w.i32(0);
    w.patch32(modelIndexAt, static_cast<int>(w.size()));
    size_t model = w.size();
    w.text("body", 64);
    w.i32(0);
    float radius = 0;
    for (V3 v : tables.vertices)
        radius = std::max(radius, v.length());
    w.f32(radius);
    w.zeros(112 - 72);
    w.patch32(model + 72, static_cast<int>(tables.meshes.size()));
    w.patch32(model + 80, static_cast<int>(tables.vertices.size()));
    w.patch32(model + 92, static_cast<int>(tables.normals.size()));
    w.patch32(model + 84, static_cast<int>(w.size()));
    for (uint8_t b : tables.vertexBones)
        w.u8(b);
    w.align(4);
    w.patch32(model + 96, static_cast<int>(w.size()));
    for (uint8_t b : tables.normalBones)
        w.u8(b);
    w.align(4);
    w.patch32(model + 88, static_cast<int>(w.size()));
    for (V3 v : tables.vertices)
        w.f32(v.x), w.f32(v.y), w.f32(v.z);
    w.patch32(model + 100, static_cast<int>(w.size()));
    for (V3 v : tables.normals)
        w.f32(v.x), w.f32(v.y), w.f32(v.z);
    w.patch32(model + 76, static_cast<int>(w.size()));
    std::vector<size_t> commandsAt;
    for (const ModelTables::Mesh& mesh : tables.meshes) {
        w.i32(mesh.triangles);
        commandsAt.push_back(w.size());
        w.i32(0);
        w.i32(mesh.skinRef);
        w.i32(mesh.normalCount);
        w.i32(0);
    }
    for (size_t i = 0; i < tables.meshes.size(); ++i) {
        w.patch32(commandsAt[i], static_cast<int>(w.size()));
        for (int16_t c : tables.meshes[i].commands)
            w.i16(c);
        w.align(4);
    }

    // Textures here or in their own file; the skin table goes in both.
    writeTextures(w, m, !m.separateTextures);
    w.patch32(kTransitionIndex, static_cast<int>(w.size()));
    finish(w);
    files.main = w.data();
    if (m.separateTextures) {
        ByteWriter t;
        writeHeader(t, "IDST", "");
        writeTextures(t, m, true);
        finish(t);
        files.textures = t.data();
    }
    return files;
}
