/*
 * Encodes a model held in memory as the bytes of a main MDL file, one file per extra sequence
 * group and, on request, a separate texture file. Bones are sampled first over all sequences to
 * find one scale per channel, and the same sampling is repeated when the animations are packed, so
 * both passes must see the same model. The geometry is turned into shared tables and triangle
 * commands. The sections are then appended in turn, and offsets are patched into records reserved
 * earlier once the position of their data is known.
 */
#include "mdl_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "bytes.h"
#include "gfx/model_format.h"

// Game (1, 2, 3) becomes model (3, -1, 2), and toGameAxes turns it back. The mapping mirrors
// space, so it changes handedness; the two functions must stay exact inverses.
V3 toModelAxes(V3 g) {
    return {g.z, -g.x, g.y};
}
V3 toGameAxes(V3 m) {
    return {-m.y, m.z, m.x};
}

namespace {

// One bone's value at one frame of a sequence: six channels.
struct Channels {
    // Order: position x, y, z, then the three angles. The bone records and the packed animation
    // use the same order.
    float v[6];
};

// Starts and ends with zero speed: 0, 0.25, 0.5 and 1 give 0, about 0.146, 0.5 and 1.
float ease(float t) {
    return 0.5f - 0.5f * std::cos(t * kPi);
}

// Position and rotation channels of `bone` at every frame, in model axes,
// relative to the parent (position) as the file stores them.
std::vector<Channels> sampleBone(const MdlModel& m, const MdlSequence& s, int bone) {
    const MdlBone& b = m.bones[bone];
    // Pivots are given in whole-model space, so a child's rest position is its distance from the
    // parent's pivot.
    V3 rest = toModelAxes(b.parent < 0 ? b.pivot : b.pivot - m.bones[b.parent].pivot);
    std::vector<Channels> out(s.frames);
    // The key lists may be fewer than the bones. A bone without a list, or with an empty one,
    // stays at rest with zero angles.
    const std::vector<MdlKey>* keys =
        bone < static_cast<int>(s.keys.size()) ? &s.keys[bone] : nullptr;
    for (int f = 0; f < s.frames; ++f) {
        V3 offset, angles;
        if (keys && !keys->empty()) {
            // Keys loop: after the last key the pose eases back to the first at the end.
            std::vector<MdlKey> k = *keys;
            // With 21 frames and keys at 0 and 10, a copy of the first key is added at frame 20,
            // so frame 15 lies halfway back. A last key already on the final frame is left as the
            // end pose.
            MdlKey wrap = k.front();
            wrap.frame = s.frames - 1;
            if (k.back().frame < wrap.frame) k.push_back(wrap);
            size_t i = 0;
            // Finds the last key at or before frame f; this relies on keys sorted by frame.
            while (i + 1 < k.size() && k[i + 1].frame <= f)
                ++i;
            // Holds a key's pose on its own frame, after the last key, and before the first one:
            // with a first key at 5, frames 0 to 4 use its pose.
            if (i + 1 >= k.size() || f <= k[i].frame) {
                offset = k[i].offset, angles = k[i].angles;
            } else {
                // The divisor cannot be zero here, since f lies strictly between the two key
                // frames.
                float t = static_cast<float>(f - k[i].frame) / (k[i + 1].frame - k[i].frame);
                if (!s.linear) t = ease(t);
                offset = k[i].offset + (k[i + 1].offset - k[i].offset) * t;
                angles = k[i].angles + (k[i + 1].angles - k[i].angles) * t;
            }
        }
        V3 p = rest + toModelAxes(offset);
        // Offsets are converted from game axes but angles are not: keys must give them in the
        // file's channel order already.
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
    // A bone record holds a single scale per channel for all sequences, including those in other
    // group files, so the largest deviation is taken over all of them.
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
            // The largest deviation packs to 16000, well within 16 bits: a swing of 0.8 gives a
            // scale of 0.00005, and 0.4 then packs to 8000. A channel that does not move gets a
            // small nonzero scale because encodeAnimation divides by it.
            rests[b].scale[i] = largest[i] > 0 ? largest[i] / 16000.0f : 1.0f / 16000.0f;
        }
    }
    return rests;
}

// The animation of one sequence: bone count x 12-byte records, then the runs.
Bytes encodeAnimation(const MdlModel& m, const MdlSequence& s, const std::vector<BoneRest>& rests) {
    // The upper limit comes from the run lengths below, which are stored in one byte each.
    if (s.frames < 2 || s.frames > 255) throw std::invalid_argument("sequence frames out of range");
    ByteWriter w;
    size_t bones = m.bones.size();
    w.zeros(bones * mdl::ANIMATION_RECORD_SIZE);
    for (size_t b = 0; b < bones; ++b) {
        std::vector<Channels> samples = sampleBone(m, s, static_cast<int>(b));
        for (int ch = 0; ch < 6; ++ch) {
            std::vector<int> packed;
            bool moves = false;
            for (const Channels& c : samples) {
                int v = static_cast<int>(
                    std::lround((c.v[ch] - rests[b].value[ch]) / rests[b].scale[ch]));
                packed.push_back(v);
                // Movement is judged after rounding, so a deviation under half a step counts as
                // rest.
                moves = moves || v != 0;
            }
            if (!moves) continue; // offset 0: the channel keeps its rest value
            size_t record = b * mdl::ANIMATION_RECORD_SIZE;
            // Run offsets count from the bone's own record, not from the start of the animation.
            // With 10 bones the first run is at 120; if it belongs to bone 3, whose record is at
            // 36, the stored offset is 84.
            size_t offset = w.size() - record;
            if (offset > 0xffff) throw std::runtime_error("animation data too large");
            w.patch16(record + 2 * ch, static_cast<int>(offset));
            // Each moving channel is one run with a value for every frame; equal values are not
            // shortened.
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
    // Vertices are relative to their bone's pivot. Each bone list runs parallel to its value list,
    // so entries must be added to both together.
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
    // Values match by exact comparison. The bone is part of the key because the same coordinates
    // on two bones are different points once the bones move.
    auto key = std::make_tuple(v.x, v.y, v.z, bone);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    values.push_back(v);
    // The bone fits a byte because encodeMdl rejects models with more than 128 bones.
    bones.push_back(static_cast<uint8_t>(bone));
    return index[key] = static_cast<int>(values.size()) - 1;
}

// Makes one mesh per material, in material order. Vertices are shared between meshes, but each
// mesh starts a fresh normal index, so its normals form one unbroken stretch of the table. A
// material without triangles still gets a mesh, holding just the end marker.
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
        // Texture coordinates are stored as whole texels, so they depend on the image size: u =
        // 0.5 on a width of 256 becomes 128. The sizes come from the first skin family and serve
        // the other families as well.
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
                // A positive count opens a strip, a negative one a fan; four numbers per corner
                // follow.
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
        // A count of zero ends the command list.
        mesh.commands.push_back(0);
        mesh.normalCount = static_cast<int>(t.normals.size()) - mesh.firstNormal;
        t.meshes.push_back(std::move(mesh));
    }
    if (t.vertices.size() > 2048 || t.normals.size() > 2048)
        throw std::runtime_error(m.name + ": more than 2048 vertices or normals");
    return t;
}

// Must run on an empty writer: the header fields are patched at fixed positions from the start of
// the file.
void writeHeader(ByteWriter& w, const std::string& name) {
    w.reserve(mdl::HEADER_SIZE);
    w.patchTag(mdl::HEADER_ID, mdl::MAIN_ID);
    w.patch32(mdl::HEADER_VERSION, mdl::VERSION);
    w.patchText(mdl::HEADER_NAME, name, mdl::NAME_LENGTH);
}

// Texture table and skin table, with the header fields that point at them.
void writeTextures(ByteWriter& w, const MdlModel& m, bool withRecords) {
    if (withRecords) {
        w.align(4);
        w.patch32(mdl::HEADER_TEXTURE_COUNT, static_cast<int>(m.textures.size()));
        w.patch32(mdl::HEADER_TEXTURES, static_cast<int>(w.size()));
        for (const MdlTexture& t : m.textures) {
            // Pixels are not embedded: the image file beside the model is used.
            size_t o = w.reserve(mdl::TEXTURE_SIZE);
            w.patchText(o + mdl::TEXTURE_NAME, t.name, mdl::NAME_LENGTH);
            w.patch32(o + mdl::TEXTURE_FLAGS, t.flags);
            w.patch32(o + mdl::TEXTURE_WIDTH, t.width);
            w.patch32(o + mdl::TEXTURE_HEIGHT, t.height);
        }
        // Points just past the records, where pixels would begin.
        w.patch32(mdl::HEADER_TEXTURE_DATA, static_cast<int>(w.size()));
    }
    w.align(4);
    // The table is written family by family with one width for all, so each family needs as many
    // entries as the first.
    w.patch32(mdl::HEADER_SKIN_REFERENCE_COUNT, static_cast<int>(m.skinFamilies[0].size()));
    w.patch32(mdl::HEADER_SKIN_FAMILY_COUNT, static_cast<int>(m.skinFamilies.size()));
    w.patch32(mdl::HEADER_SKINS, static_cast<int>(w.size()));
    for (const auto& family : m.skinFamilies)
        for (int t : family)
            w.i16(t);
}

// Call this last on a file: the length it records includes the padding and whatever was written
// before, nothing after.
void finish(ByteWriter& w, size_t lengthField) {
    w.align(4);
    w.patch32(lengthField, static_cast<int>(w.size()));
}

} // namespace

MdlFiles encodeMdl(const MdlModel& m) {
    if (m.bones.empty() || m.bones.size() > 128)
        throw std::invalid_argument(m.name + ": bone count");
    if (m.skinFamilies.empty() || m.skinFamilies[0].size() != m.shape.materials.size())
        throw std::invalid_argument(m.name + ": one skin reference per material");
    std::vector<BoneRest> rests = boneRests(m);
    ModelTables tables = buildTables(m);
    // Drops the four characters of the extension: "monster1.mdl" leaves "monster1".
    std::string stem = m.name.substr(0, m.name.size() - 4);

    ByteWriter w;
    writeHeader(w, m.name);
    V3 lo = toModelAxes(m.shape.boundsMin()), hi = toModelAxes(m.shape.boundsMax());
    // The axis change negates game x, which swaps its ends: -1 to 3 becomes 1 to -3 on model y.
    // The corners are therefore sorted again per axis.
    V3 bbMin(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z));
    V3 bbMax(std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z));
    const float box[6] = {bbMin.x, bbMin.y, bbMin.z, bbMax.x, bbMax.y, bbMax.z};
    for (int i = 0; i < 6; ++i)
        w.patchF32(mdl::HEADER_BOUNDS + 4 * i, box[i]);

    // Bones; no bone controllers.
    w.patch32(mdl::HEADER_BONE_COUNT, static_cast<int>(m.bones.size()));
    w.patch32(mdl::HEADER_BONES, static_cast<int>(w.size()));
    w.patch32(mdl::HEADER_CONTROLLERS, static_cast<int>(w.size()));
    for (size_t b = 0; b < m.bones.size(); ++b) {
        size_t o = w.reserve(mdl::BONE_SIZE);
        w.patchText(o + mdl::BONE_NAME, m.bones[b].name, mdl::LABEL_LENGTH);
        w.patch32(o + mdl::BONE_PARENT, m.bones[b].parent);
        for (int i = 0; i < 6; ++i) {
            // -1 marks a channel that no controller drives.
            w.patch32(o + mdl::BONE_CONTROLLERS + 4 * i, -1);
            w.patchF32(o + mdl::BONE_VALUES + 4 * i, rests[b].value[i]);
            w.patchF32(o + mdl::BONE_SCALES + 4 * i, rests[b].scale[i]);
        }
    }

    // Sequences, their groups, then group 0's animations.
    w.patch32(mdl::HEADER_SEQUENCE_COUNT, static_cast<int>(m.sequences.size()));
    w.patch32(mdl::HEADER_SEQUENCES, static_cast<int>(w.size()));
    // Animation offsets are known only after the group records are written, so the place of each
    // sequence record is kept for patching.
    std::vector<size_t> sequenceAt;
    for (const MdlSequence& s : m.sequences) {
        size_t o = w.reserve(mdl::SEQUENCE_SIZE);
        sequenceAt.push_back(o);
        w.patchText(o + mdl::SEQUENCE_LABEL, s.label, mdl::LABEL_LENGTH);
        w.patchF32(o + mdl::SEQUENCE_FRAME_RATE, s.fps);
        w.patch32(o + mdl::SEQUENCE_FRAME_COUNT, s.frames);
        // The box of the rest shape is used for all sequences; poses are not measured.
        const float bounds[6] = {bbMin.x, bbMin.y, bbMin.z, bbMax.x, bbMax.y, bbMax.z};
        for (int i = 0; i < 6; ++i)
            w.patchF32(o + mdl::SEQUENCE_BOUNDS_MIN + 4 * i, bounds[i]);
        w.patch32(o + mdl::SEQUENCE_BLEND_COUNT, 1);
        w.patchF32(o + mdl::SEQUENCE_BLEND_ENDS, 1);
        w.patch32(o + mdl::SEQUENCE_GROUP, s.group);
    }
    w.patch32(mdl::HEADER_GROUP_COUNT, m.groupCount);
    w.patch32(mdl::HEADER_GROUPS, static_cast<int>(w.size()));
    auto groupFileName = [&](int g) {
        char file[mdl::NAME_LENGTH];
        // The group number is appended as two digits: group 1 of "monster1" is named
        // model\monster101.mdl.
        std::snprintf(file, sizeof file, "model\\%s%02d.mdl", stem.c_str(), g);
        return std::string(file);
    };
    for (int g = 0; g < m.groupCount; ++g) {
        // Data offset 0: group 0's animations are addressed from the file start.
        size_t o = w.reserve(mdl::GROUP_SIZE);
        w.patchText(o + mdl::GROUP_LABEL, g == 0 ? "default" : "", mdl::LABEL_LENGTH);
        if (g > 0) w.patchText(o + mdl::GROUP_FILE_NAME, groupFileName(g), mdl::NAME_LENGTH);
    }
    MdlFiles files;
    // Group 0 lives in the main file, so group g is at index g - 1, here and in the returned list.
    std::vector<ByteWriter> groupFiles(m.groupCount > 1 ? m.groupCount - 1 : 0);
    for (size_t i = 0; i < groupFiles.size(); ++i) {
        ByteWriter& gf = groupFiles[i];
        gf.reserve(mdl::GROUP_HEADER_SIZE);
        gf.patchTag(mdl::HEADER_ID, mdl::SEQUENCE_GROUP_ID);
        gf.patch32(mdl::HEADER_VERSION, mdl::VERSION);
        gf.patchText(mdl::GROUP_HEADER_NAME, groupFileName(static_cast<int>(i + 1)),
                     mdl::NAME_LENGTH);
    }
    for (size_t i = 0; i < m.sequences.size(); ++i) {
        const MdlSequence& s = m.sequences[i];
        if (s.group < 0 || s.group >= m.groupCount) throw std::invalid_argument(m.name + ": group");
        Bytes anim = encodeAnimation(m, s, rests);
        ByteWriter& target = s.group == 0 ? w : groupFiles[s.group - 1];
        target.align(4);
        // The offset always goes into the main file's sequence record but counts from the start of
        // the file that holds the data. Aligning has to come before the size is read.
        w.patch32(sequenceAt[i] + mdl::SEQUENCE_ANIMATION, static_cast<int>(target.size()));
        for (uint8_t b : anim)
            target.u8(b);
    }
    // Groups are closed only now because sequences may add to them in any order. A group without
    // sequences still yields a file with its header.
    for (ByteWriter& gf : groupFiles) {
        finish(gf, mdl::GROUP_HEADER_LENGTH);
        files.groups.push_back(gf.data());
    }

    // One body part with one model.
    w.align(4);
    w.patch32(mdl::HEADER_BODY_PART_COUNT, 1);
    size_t part = w.reserve(mdl::BODY_PART_SIZE);
    w.patch32(mdl::HEADER_BODY_PARTS, static_cast<int>(part));
    w.patchText(part + mdl::BODY_PART_NAME, "body", mdl::NAME_LENGTH);
    w.patch32(part + mdl::BODY_PART_MODEL_COUNT, 1);
    w.patch32(part + mdl::BODY_PART_BASE, 1);
    size_t model = w.reserve(mdl::MODEL_SIZE);
    w.patch32(part + mdl::BODY_PART_MODELS, static_cast<int>(model));
    w.patchText(model + mdl::MODEL_NAME, "body", mdl::NAME_LENGTH);
    // Vertices are relative to their bones, so this is the greatest distance from a vertex to its
    // own bone's pivot.
    float radius = 0;
    for (V3 v : tables.vertices)
        radius = std::max(radius, v.length());
    w.patchF32(model + mdl::MODEL_RADIUS, radius);
    w.patch32(model + mdl::MODEL_MESH_COUNT, static_cast<int>(tables.meshes.size()));
    w.patch32(model + mdl::MODEL_VERTEX_COUNT, static_cast<int>(tables.vertices.size()));
    w.patch32(model + mdl::MODEL_NORMAL_COUNT, static_cast<int>(tables.normals.size()));
    w.patch32(model + mdl::MODEL_VERTEX_BONES, static_cast<int>(w.size()));
    for (uint8_t b : tables.vertexBones)
        w.u8(b);
    // The byte lists can end at any length; padding brings the next table back to a multiple of
    // four.
    w.align(4);
    w.patch32(model + mdl::MODEL_NORMAL_BONES, static_cast<int>(w.size()));
    for (uint8_t b : tables.normalBones)
        w.u8(b);
    w.align(4);
    w.patch32(model + mdl::MODEL_VERTICES, static_cast<int>(w.size()));
    for (V3 v : tables.vertices)
        w.f32(v.x), w.f32(v.y), w.f32(v.z);
    w.patch32(model + mdl::MODEL_NORMALS, static_cast<int>(w.size()));
    for (V3 v : tables.normals)
        w.f32(v.x), w.f32(v.y), w.f32(v.z);
    w.patch32(model + mdl::MODEL_MESHES, static_cast<int>(w.size()));
    std::vector<size_t> meshAt;
    for (const ModelTables::Mesh& mesh : tables.meshes) {
        size_t o = w.reserve(mdl::MESH_SIZE);
        meshAt.push_back(o);
        w.patch32(o + mdl::MESH_TRIANGLE_COUNT, mesh.triangles);
        w.patch32(o + mdl::MESH_SKIN_REFERENCE, mesh.skinRef);
        // Only the count is stored, not firstNormal, so the normal table must keep the meshes'
        // normals in mesh order.
        w.patch32(o + mdl::MESH_NORMAL_COUNT, mesh.normalCount);
    }
    // Commands follow after all the mesh records, which keeps those records contiguous; each
    // record is then patched with its own list's position.
    for (size_t i = 0; i < tables.meshes.size(); ++i) {
        w.patch32(meshAt[i] + mdl::MESH_COMMANDS, static_cast<int>(w.size()));
        for (int16_t c : tables.meshes[i].commands)
            w.i16(c);
        w.align(4);
    }

    // Textures here or in their own file; the skin table goes in both.
    writeTextures(w, m, !m.separateTextures);
    // No transition data is written; the field just points at the end of the content.
    w.patch32(mdl::HEADER_TRANSITIONS, static_cast<int>(w.size()));
    finish(w, mdl::HEADER_LENGTH);
    files.main = w.data();
    if (m.separateTextures) {
        ByteWriter t;
        writeHeader(t, "");
        // The separate file always carries the texture records, which the main file then leaves
        // out.
        writeTextures(t, m, true);
        finish(t, mdl::HEADER_LENGTH);
        files.textures = t.data();
    }
    return files;
}
