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

#include "base/types.h"
#include "gfx/model.h"
#include "gfx/model_format.h"

namespace mdl {

// The defaults describe a root bone that no controller drives. `parent` and the `controller`
// entries are written exactly as given, with no range check, so a test can describe a bone that
// points outside the table.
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
    // The number of values and `total` are each stored in one byte, so both have to stay within 0
    // to 255: a total of 300 would be written as 44.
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
    // Group 0 keeps the animation in the main file; another number sends it to the entry of
    // `Files::groupFiles` with that key.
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
    // Written as given rather than counted from the strips, so it has to be kept in step with them
    // by hand.
    int normalCount = 0;
    std::vector<Strip> strips;
};

// The file gets one vertex count and one normal count, taken from `vertices` and `normals`. The
// two bone lists are written without a count of their own, so a valid model needs one bone entry
// for each vertex and each normal.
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

// Counts and indices here are not checked against each other: `groupCount`, for instance, need not
// match the groups the sequences name. That freedom is what lets a small change to a valid
// description give a damaged file.
struct Spec {
    std::vector<Bone> bones;
    std::vector<Controller> controllers;
    std::vector<Sequence> sequences;
    int groupCount = 1;
    std::vector<Texture> textures;
    // The textures and skins go into a texture file of their own.
    bool separateTextureFile = false;
    // The width of each row in the skin table: a shorter family is filled up with 0 and a longer
    // one is cut.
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

// Places in the buffer are kept as offsets, not pointers, because a later `reserve` may move the
// bytes. The setters overwrite in place and never grow the buffer, so the room has to be reserved
// first.
class Writer {
  public:
    std::vector<uint8_t> bytes;

    size_t size() const { return bytes.size(); }
    // Returns where the new room begins; at size 100, `reserve(8)` returns 100 and leaves the size
    // at 108. The new bytes are zero, and other code relies on that for padding, unset fields and
    // closing zeros.
    size_t reserve(size_t n) {
        size_t at = bytes.size();
        bytes.resize(at + n);
        return at;
    }
    void i32(size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void f32(size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }
    void i16(size_t at, int16_t v) { std::memcpy(&bytes[at], &v, 2); }
    void u8(size_t at, uint8_t v) { bytes[at] = v; }
    // Adds no terminator. Callers that need one pass the field's length less one, so that the last
    // reserved byte stays zero.
    void text(size_t at, const std::string& s, size_t length) {
        std::memcpy(&bytes[at], s.data(), std::min(s.size(), length));
    }
    void vec3(size_t at, const Vec3& v) {
        f32(at, v.x);
        f32(at + 4, v.y);
        f32(at + 8, v.z);
    }
};

// Has to come first on an empty writer, since the header's field offsets are used as offsets from
// the start of the buffer.
inline void header(Writer& w, const char* id) {
    w.reserve(HEADER_SIZE);
    w.text(HEADER_ID, id, 4);
    w.i32(HEADER_VERSION, VERSION);
}

// Appends a table of the items, each written by put(offset, item), and
// stores its offset in `field` (and its length in `countField` unless 0).
template <typename T, typename Put>
void writeTable(Writer& w, size_t countField, size_t field, const std::vector<T>& items,
                size_t itemSize, Put put) {
    // The whole table is reserved before the first `put`, so a `put` may append data of its own
    // without splitting the records. At size 200, three items of 12 bytes go to 200, 212 and 224,
    // and nested data begins at 236. An empty list still stores an offset, the current end.
    size_t at = w.reserve(itemSize * items.size());
    if (countField) w.i32(countField, static_cast<int32_t>(items.size()));
    w.i32(field, static_cast<int32_t>(at));
    for (size_t i = 0; i < items.size(); ++i)
        put(at + itemSize * i, items[i]);
}

// The bone records of every blend, then the packed runs they point to.
inline size_t writeAnimation(Writer& w, const Sequence& s, size_t bones) {
    // A sequence without blends still gets one set of zeroed records, matching the blend count of
    // at least 1 that `build` writes.
    size_t blends = s.blends.empty() ? 1 : s.blends.size();
    size_t start = w.reserve(blends * bones * ANIMATION_RECORD_SIZE);
    for (size_t b = 0; b < s.blends.size(); ++b)
        for (size_t i = 0; i < bones && i < s.blends[b].size(); ++i) {
            // Records lie blend after blend: with 3 bones, bone 2 of blend 1 is record 1 * 3 + 2 =
            // 5. Bones that a blend leaves out keep zeroed records, and entries beyond the bone
            // count are ignored.
            size_t record = start + (b * bones + i) * ANIMATION_RECORD_SIZE;
            for (int j = 0; j < 6; ++j) {
                const Channel& c = s.blends[b][i][j];
                // The offset stays 0, which marks the channel as not animated.
                if (c.empty()) continue;
                // Counted from this bone's own record, not from the start of the file, and taken
                // before the runs are appended so that it points at the first one.
                size_t offset = w.size() - record;
                if (offset > 0xffff) throw std::runtime_error("animation too far");
                // Low byte first: an offset of 300 (0x012c) is stored as 2c, 01.
                w.bytes[record + 2 * j] = static_cast<uint8_t>(offset);
                w.bytes[record + 2 * j + 1] = static_cast<uint8_t>(offset >> 8);
                for (const Run& r : c) {
                    // A run is two count bytes followed by its 16-bit values, so three values take
                    // 8 bytes.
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
    writeTable(w, HEADER_TEXTURE_COUNT, HEADER_TEXTURES, spec.textures, TEXTURE_SIZE,
               [&](size_t o, const Texture& t) {
                   w.text(o + TEXTURE_NAME, t.name, NAME_LENGTH - 1);
                   w.i32(o + TEXTURE_FLAGS, t.flags);
                   w.i32(o + TEXTURE_WIDTH, t.width);
                   w.i32(o + TEXTURE_HEIGHT, t.height);
               });
    w.i32(HEADER_SKIN_REFERENCE_COUNT, spec.skinReferenceCount);
    w.i32(HEADER_SKIN_FAMILY_COUNT, static_cast<int32_t>(spec.skinFamilies.size()));
    // One row for each family: with 3 references, reference 2 of family 1 lies 2 * (1 * 3 + 2) =
    // 10 bytes into the table.
    size_t skins = w.reserve(2 * spec.skinReferenceCount * spec.skinFamilies.size());
    w.i32(HEADER_SKINS, static_cast<int32_t>(skins));
    for (size_t f = 0; f < spec.skinFamilies.size(); ++f)
        for (int r = 0; r < spec.skinReferenceCount; ++r)
            w.i16(skins + 2 * (f * spec.skinReferenceCount + r),
                  r < static_cast<int>(spec.skinFamilies[f].size()) ? spec.skinFamilies[f][r] : 0);
}

inline void writeSubModel(Writer& w, size_t o, const SubModel& m) {
    auto putByte = [&](size_t at, uint8_t v) { w.u8(at, v); };
    auto putVec3 = [&](size_t at, const Vec3& v) { w.vec3(at, v); };
    w.i32(o + MODEL_VERTEX_COUNT, static_cast<int32_t>(m.vertices.size()));
    w.i32(o + MODEL_NORMAL_COUNT, static_cast<int32_t>(m.normals.size()));
    // The count field is 0 for these four tables because the two counts above already cover them.
    writeTable(w, 0, o + MODEL_VERTEX_BONES, m.vertexBones, 1, putByte);
    writeTable(w, 0, o + MODEL_VERTICES, m.vertices, VECTOR_SIZE, putVec3);
    writeTable(w, 0, o + MODEL_NORMAL_BONES, m.normalBones, 1, putByte);
    writeTable(w, 0, o + MODEL_NORMALS, m.normals, VECTOR_SIZE, putVec3);
    writeTable(w, o + MODEL_MESH_COUNT, o + MODEL_MESHES, m.meshes, MESH_SIZE,
               [&](size_t mo, const Mesh& mesh) {
                   // The commands begin at the current end, so this has to be stored before the
                   // first strip is appended.
                   w.i32(mo + MESH_COMMANDS, static_cast<int32_t>(w.size()));
                   w.i32(mo + MESH_SKIN_REFERENCE, mesh.skinReference);
                   w.i32(mo + MESH_NORMAL_COUNT, mesh.normalCount);
                   for (const Strip& s : mesh.strips) {
                       int n = static_cast<int>(s.vertices.size());
                       size_t c = w.reserve(2 + COMMAND_VERTEX_SIZE * n);
                       // The sign tells the two kinds apart: a fan of 5 vertices starts with -5, a
                       // strip of 5 with 5.
                       w.i16(c, static_cast<int16_t>(s.fan ? -n : n));
                       for (int k = 0; k < n; ++k)
                           for (int e = 0; e < 4; ++e)
                               w.i16(c + 2 + COMMAND_VERTEX_SIZE * k + 2 * e, s.vertices[k][e]);
                   }
                   w.reserve(2); // the closing 0
               });
}

} // namespace detail

inline Files build(const Spec& spec) {
    using detail::Writer;
    Writer w;
    Files out;
    detail::header(w, MAIN_ID);
    size_t bones = spec.bones.size();
    // Numbers the names bone0, bone1 and so on, which works because `writeTable` visits the items
    // in order.
    int index = 0;
    detail::writeTable(
        w, HEADER_BONE_COUNT, HEADER_BONES, spec.bones, BONE_SIZE, [&](size_t o, const Bone& b) {
            w.text(o + BONE_NAME, "bone" + std::to_string(index++), LABEL_LENGTH - 1);
            w.i32(o + BONE_PARENT, b.parent);
            for (int j = 0; j < 6; ++j) {
                w.i32(o + BONE_CONTROLLERS + 4 * j, b.controller[j]);
                w.f32(o + BONE_VALUES + 4 * j, b.value[j]);
                w.f32(o + BONE_SCALES + 4 * j, b.scale[j]);
            }
        });
    detail::writeTable(w, HEADER_CONTROLLER_COUNT, HEADER_CONTROLLERS, spec.controllers,
                       CONTROLLER_SIZE, [&](size_t o, const Controller& c) {
                           w.i32(o + CONTROLLER_TYPE, c.type);
                           w.f32(o + CONTROLLER_START, c.start);
                           w.f32(o + CONTROLLER_END, c.end);
                           w.i32(o + CONTROLLER_INDEX, c.index);
                       });
    // The count is stored as given, even when negative; the `max` below only keeps the reserved
    // size from going below zero. The group records themselves stay zeroed.
    w.i32(HEADER_GROUP_COUNT, spec.groupCount);
    w.i32(HEADER_GROUPS,
          static_cast<int32_t>(w.reserve(GROUP_SIZE * std::max(spec.groupCount, 0))));

    detail::writeTable(w, HEADER_SEQUENCE_COUNT, HEADER_SEQUENCES, spec.sequences, SEQUENCE_SIZE,
                       [&](size_t o, const Sequence& s) {
                           w.text(o + SEQUENCE_LABEL, s.label, LABEL_LENGTH - 1);
                           w.f32(o + SEQUENCE_FRAME_RATE, s.frameRate);
                           w.i32(o + SEQUENCE_FRAME_COUNT, s.frameCount);
                           w.i32(o + SEQUENCE_MOTION_TYPE, s.motionType);
                           w.i32(o + SEQUENCE_MOTION_BONE, s.motionBone);
                           w.i32(o + SEQUENCE_BLEND_COUNT,
                                 static_cast<int32_t>(std::max<size_t>(s.blends.size(), 1)));
                           for (int b = 0; b < 2; ++b) {
                               w.i32(o + SEQUENCE_BLEND_TYPES + 4 * b, s.blendType[b]);
                               w.f32(o + SEQUENCE_BLEND_STARTS + 4 * b, s.blendStart[b]);
                               w.f32(o + SEQUENCE_BLEND_ENDS + 4 * b, s.blendEnd[b]);
                           }
                           w.i32(o + SEQUENCE_GROUP, s.group);
                           if (s.group == 0) {
                               // `writeAnimation` grows the same buffer, but it has finished
                               // before `i32` takes the address of the field, so the write lands
                               // in the buffer's present place.
                               w.i32(o + SEQUENCE_ANIMATION,
                                     static_cast<int32_t>(detail::writeAnimation(w, s, bones)));
                               return;
                           }
                           Writer g;
                           // Picks up what earlier sequences of this group wrote, so they share
                           // one file; only the first finds it empty and adds the group header.
                           // The bytes are a copy and have to be stored back at the end.
                           g.bytes = out.groupFiles[s.group];
                           if (g.bytes.empty()) {
                               g.reserve(GROUP_HEADER_SIZE);
                               g.text(HEADER_ID, SEQUENCE_GROUP_ID, 4);
                           }
                           // The record is in the main file, but the offset counts from the start
                           // of the group file.
                           w.i32(o + SEQUENCE_ANIMATION,
                                 static_cast<int32_t>(detail::writeAnimation(g, s, bones)));
                           out.groupFiles[s.group] = g.bytes;
                       });

    // With a separate texture file the main header's texture and skin fields stay 0, and the other
    // file carries them at the same header offsets.
    if (!spec.separateTextureFile) {
        detail::writeTextures(w, spec);
    } else {
        Writer t;
        detail::header(t, MAIN_ID);
        detail::writeTextures(t, spec);
        out.textureFile = t.bytes;
    }

    detail::writeTable(w, HEADER_BODY_PART_COUNT, HEADER_BODY_PARTS, spec.bodyParts, BODY_PART_SIZE,
                       [&](size_t o, const BodyPart& part) {
                           w.i32(o + BODY_PART_BASE, part.base);
                           detail::writeTable(w, o + BODY_PART_MODEL_COUNT, o + BODY_PART_MODELS,
                                              part.models, MODEL_SIZE,
                                              [&](size_t mo, const SubModel& m) {
                                                  detail::writeSubModel(w, mo, m);
                                              });
                       });
    // Comes last because the length is known only once every table has been appended.
    w.i32(HEADER_LENGTH, static_cast<int32_t>(w.size()));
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
    // Visits the corners as (x0, y0), (x0, y1), (x1, y0), (x1, y1), so with x0 < x1 and y0 < y1
    // the first triangle runs clockwise seen from +z. s grows with x and t with y, up to 16, the
    // default texture size. All four vertices share normal 0.
    mesh.strips.push_back({false, {{0, 0, 0, 0}, {2, 0, 0, 16}, {1, 0, 16, 0}, {3, 0, 16, 16}}});
    m.meshes.push_back(mesh);
    return m;
}

// `half` is half the side: `square(10)` runs from -10 to 10 on both axes.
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
    // Copies the bytes, so the buffer stays valid after the `Files` it came from is gone.
    return std::make_shared<const std::vector<uint8_t>>(bytes);
}

// Gives the model the built files; false when they are refused.
inline bool attach(Model& model, const Files& f) {
    ModelBuffer file = share(f.file);
    // Without a texture file, the main file's buffer serves as both.
    ModelBuffer textures = f.textureFile.empty() ? file : share(f.textureFile);
    // The count is read from the built bytes, not from the `Spec`, so a test that alters the
    // header sees its change take effect here. Slot 0 exists even for a count of 0 or less; group
    // files numbered outside the count are left out, and slots without a file stay empty.
    int32_t groups = 1;
    readModelHeaderField(f.file, HEADER_GROUP_COUNT, groups);
    std::vector<ModelBuffer> groupFiles(std::max(groups, 1));
    for (const auto& [g, bytes] : f.groupFiles)
        if (g >= 0 && g < groups) groupFiles[g] = share(bytes);
    return model.setFiles(file, textures, groupFiles);
}

// Tries the files on a model that is then thrown away, for tests that only ask whether they are
// accepted.
inline bool parses(const Files& f) {
    Model m;
    return attach(m, f);
}

} // namespace mdl
