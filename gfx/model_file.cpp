/*
 * Turns the bytes of model files into ModelTables, refusing those whose offsets, counts or indices
 * would lead outside the data. parseModelFiles runs the readers in a fixed order, because later
 * ones check against what earlier ones stored: bones before sequences and body parts, textures
 * before skins, skins before meshes. It fills a local table and hands it over only when every
 * reader has succeeded. The functions for packed runs serve both the check of the animations here
 * and the reading of single values, which relies on a run having been found first.
 */
#include "gfx/model_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfx/model_format.h"
#include "platform/bytes.h"

namespace {

// Little-endian reads from a file whose bounds the caller has checked.
// Tables may point at the same bytes, so the records read through one view
// may not add up to more than the file holds: a file cannot ask for more
// work than its size.
class FileView {
  public:
    explicit FileView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
    // `length` bytes at `offset` lie inside the file.
    bool has(int64_t offset, int64_t length) const {
        // Subtracting instead of adding the two keeps huge values from overflowing. In a file of
        // 100 bytes, 20 bytes at offset 90 fail because only 10 are left.
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    // `count` records of `recordSize` bytes at `offset` lie inside the file,
    // and within what is left of the file's size for records.
    bool hasTable(int64_t offset, int64_t count, int64_t recordSize) const {
        if (count < 0) return false;
        // An empty table is accepted whatever its offset says, since nothing is read from it.
        if (count == 0) return true;
        // Limiting the count first keeps the product below within the file size, so it cannot
        // overflow.
        if (count > size() / recordSize) return false;
        if (!has(offset, count * recordSize) || count * recordSize > size() - tableBytes_)
            return false;
        // Each accepted table uses up part of the file's size. In a file of 1000 bytes, a table of
        // 600 passes and a second one of 600 fails, even at the same offset, because 400 are left.
        tableBytes_ += count * recordSize;
        return true;
    }

    uint8_t u8(int64_t o) const { return bytes_[o]; }
    uint16_t u16(int64_t o) const { return readLe16(&bytes_[o]); }
    int16_t i16(int64_t o) const { return static_cast<int16_t>(u16(o)); }
    int32_t i32(int64_t o) const { return static_cast<int32_t>(readLe32(&bytes_[o])); }
    float f32(int64_t o) const {
        // The bits are copied rather than converted, so the float keeps the pattern stored in the
        // file.
        uint32_t v = static_cast<uint32_t>(i32(o));
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    Vec3 vec3(int64_t o) const { return Vec3(f32(o), f32(o + 4), f32(o + 8)); }
    // A zero-terminated name of at most `length` bytes.
    std::string text(int64_t o, int64_t length) const {
        std::string s;
        for (int64_t i = 0; i < length && bytes_[o + i] != 0; ++i)
            s += static_cast<char>(bytes_[o + i]);
        return s;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    mutable int64_t tableBytes_ = 0; // of the tables found so far
};

bool inRange(int64_t value, int64_t count) {
    return value >= 0 && value < count;
}

// Reads `count` records of `recordSize` bytes at `table` into `out`, each
// by read(offset, index, record); false when the table does not fit the
// file or `read` refuses a record.
template <typename T, typename Read>
bool readTable(const FileView& f, int32_t count, int32_t table, int64_t recordSize,
               std::vector<T>& out, Read read) {
    // The check comes before the resize, so a false count cannot ask for more records than the
    // file could hold. After a refusal out may be partly filled.
    if (!f.hasTable(table, count, recordSize)) return false;
    out.resize(count);
    for (int32_t i = 0; i < count; ++i)
        if (!read(table + i * recordSize, i, out[i])) return false;
    return true;
}

bool readBones(const FileView& f, ModelTables& t) {
    // The controllers themselves are read after the bones, so the limit comes from the header.
    // Should that table not fit, readBoneControllers refuses the file afterwards.
    int32_t controllers = f.i32(mdl::HEADER_CONTROLLER_COUNT);
    auto read = [&](int64_t o, int32_t i, ModelBone& b) {
        // For bone 3 the parents -1, 0, 1 and 2 are accepted, so following parents always ends and
        // never circles.
        b.parent = f.i32(o + mdl::BONE_PARENT);
        // Parents precede their children.
        if (b.parent < -1 || b.parent >= i) return false;
        for (int j = 0; j < MODEL_CHANNELS; ++j) {
            b.controller[j] = f.i32(o + mdl::BONE_CONTROLLERS + 4 * j);
            // The value -1 stands for a channel without a controller; other values must be
            // positions in the controller table.
            if (b.controller[j] != -1 && !inRange(b.controller[j], controllers)) return false;
            b.value[j] = f.f32(o + mdl::BONE_VALUES + 4 * j);
            b.scale[j] = f.f32(o + mdl::BONE_SCALES + 4 * j);
        }
        return true;
    };
    return readTable(f, f.i32(mdl::HEADER_BONE_COUNT), f.i32(mdl::HEADER_BONES), mdl::BONE_SIZE,
                     t.bones, read);
}

bool readBoneControllers(const FileView& f, ModelTables& t) {
    // No range is refused here. start may lie above end or equal it, and encodeValue still gives a
    // code within its steps.
    auto read = [&](int64_t o, int32_t, ModelBoneController& c) {
        c.type = f.i32(o + mdl::CONTROLLER_TYPE);
        c.start = f.f32(o + mdl::CONTROLLER_START);
        c.end = f.f32(o + mdl::CONTROLLER_END);
        c.index = f.i32(o + mdl::CONTROLLER_INDEX);
        return true;
    };
    return readTable(f, f.i32(mdl::HEADER_CONTROLLER_COUNT), f.i32(mdl::HEADER_CONTROLLERS),
                     mdl::CONTROLLER_SIZE, t.boneControllers, read);
}

// Every channel of every posed blend walks through all frames of the sequence
// without leaving the file.
bool checkAnimation(const std::vector<uint8_t>& bytes, const ModelSequence& s, int64_t start,
                    int64_t boneCount) {
    // A view of its own counts each sequence's records from zero, so sequences may share animation
    // data without using up the main file's allowance.
    FileView f(bytes);
    // One record per bone for each posed blend: 2 blends of 20 bones make 40 records.
    int64_t records = posedBlendCount(s) * boneCount;
    if (!f.hasTable(start, records, mdl::ANIMATION_RECORD_SIZE)) return false;
    int lastFrame = s.frameCount > 1 ? s.frameCount - 1 : 0;
    for (int64_t r = 0; r < records; ++r) {
        int64_t record = start + r * mdl::ANIMATION_RECORD_SIZE;
        for (int j = 0; j < MODEL_CHANNELS; ++j) {
            // The offset counts from the start of this bone's record, not from the file. An offset
            // of 0 means the channel has no runs to check.
            uint16_t offset = f.u16(record + 2 * j);
            PackedRun run;
            // Reaching the last frame is enough, since the search passes through the runs of all
            // earlier frames on its way.
            if (offset != 0 && !findPackedRun(bytes, record + offset, lastFrame, run)) return false;
        }
    }
    return true;
}

bool readSequences(const FileView& f, const std::vector<uint8_t>& file,
                   const std::vector<ModelBuffer>& groupFiles, ModelTables& t) {
    int32_t count = f.i32(mdl::HEADER_SEQUENCE_COUNT);
    int32_t groups = f.i32(mdl::HEADER_GROUP_COUNT), groupTable = f.i32(mdl::HEADER_GROUPS);
    // At least one sequence must exist, because currentSequence falls back to entry 0.
    if (count <= 0) return false;
    if (groups <= 0 || !f.hasTable(groupTable, groups, mdl::GROUP_SIZE)) return false;
    // The list needs a place for group 0 too, although that entry is not read.
    if (static_cast<int64_t>(groupFiles.size()) < groups) return false;
    t.sequenceGroupCount = groups;
    int32_t groupZeroData = f.i32(groupTable + mdl::GROUP_DATA);
    int64_t bones = static_cast<int64_t>(t.bones.size());
    auto read = [&](int64_t o, int32_t, ModelSequence& s) {
        s.label = f.text(o + mdl::SEQUENCE_LABEL, mdl::LABEL_LENGTH);
        s.frameRate = f.f32(o + mdl::SEQUENCE_FRAME_RATE);
        s.frameCount = f.i32(o + mdl::SEQUENCE_FRAME_COUNT);
        s.motionType = f.i32(o + mdl::SEQUENCE_MOTION_TYPE);
        s.motionBone = f.i32(o + mdl::SEQUENCE_MOTION_BONE);
        s.boundsMin = f.vec3(o + mdl::SEQUENCE_BOUNDS_MIN);
        s.boundsMax = f.vec3(o + mdl::SEQUENCE_BOUNDS_MAX);
        s.blendCount = f.i32(o + mdl::SEQUENCE_BLEND_COUNT);
        for (int b = 0; b < 2; ++b) {
            s.blendType[b] = f.i32(o + mdl::SEQUENCE_BLEND_TYPES + 4 * b);
            s.blendStart[b] = f.f32(o + mdl::SEQUENCE_BLEND_STARTS + 4 * b);
            s.blendEnd[b] = f.f32(o + mdl::SEQUENCE_BLEND_ENDS + 4 * b);
        }
        s.group = f.i32(o + mdl::SEQUENCE_GROUP);
        // An infinite or NaN frame rate would spread into the frame position in Model::animate and
        // stay there.
        if (!std::isfinite(s.frameRate) || !inRange(s.group, groups)) return false;
        // The motion bone matters only when the sequence has position bits, so other sequences may
        // hold any number there.
        if ((s.motionType & MODEL_POSITION_BITS) != 0 && !inRange(s.motionBone, bones))
            return false;
        // Group 0's animations are in the main file after its data offset.
        int64_t start = f.i32(o + mdl::SEQUENCE_ANIMATION);
        const std::vector<uint8_t>* bytes = &file;
        if (s.group == 0)
            start += groupZeroData;
        else
            bytes = groupFiles[s.group].get();
        // A group whose file is null is refused here, but only when a sequence uses it.
        if (!bytes || !checkAnimation(*bytes, s, start, bones)) return false;
        s.animationStart = static_cast<size_t>(start);
        return true;
    };
    return readTable(f, count, f.i32(mdl::HEADER_SEQUENCES), mdl::SEQUENCE_SIZE, t.sequences, read);
}

bool readSkins(const FileView& f, ModelTables& t) {
    int32_t references = f.i32(mdl::HEADER_SKIN_REFERENCE_COUNT);
    int32_t families = f.i32(mdl::HEADER_SKIN_FAMILY_COUNT);
    int32_t table = f.i32(mdl::HEADER_SKINS);
    if (references < 0 || families < 0) return false;
    // The product of two 32-bit counts is formed in 64 bits, so it cannot wrap to a small number
    // that would pass the check.
    int64_t entries = static_cast<int64_t>(references) * families;
    if (!f.hasTable(table, entries, 2)) return false;
    t.skinReferenceCount = references;
    t.skinFamilyCount = families;
    t.skins.resize(entries);
    for (int64_t i = 0; i < entries; ++i) {
        // Every entry is checked against the textures, so meshTexture can index without a test.
        // The textures must therefore be read first.
        t.skins[i] = f.i16(table + 2 * i);
        if (!inRange(t.skins[i], static_cast<int64_t>(t.textures.size()))) return false;
    }
    return true;
}

// The strips and fans of a mesh, up to the closing count of 0.
bool readCommands(const FileView& f, int64_t o, const BodyPartModel& model, ModelMesh& mesh,
                  int32_t& maxStripLength) {
    int64_t vertices = static_cast<int64_t>(model.vertices.size());
    int64_t normals = static_cast<int64_t>(model.normals.size());
    for (;;) {
        // The list has no stored length, so each count is checked before it is read; a list
        // without a closing 0 ends in refusal.
        if (!f.has(o, 2)) return false;
        int32_t n = f.i16(o);
        o += 2;
        if (n == 0) return true;
        ModelStrip strip;
        // The sign tells the kind: 4 is a strip of four vertices, -5 a fan of five. The negation
        // is done in 32 bits, where even -32768 has a positive counterpart.
        strip.fan = n < 0;
        strip.count = n < 0 ? -n : n;
        // All strips of a mesh share one vertex list, and each remembers where its own part
        // begins.
        strip.first = static_cast<int32_t>(mesh.commandVertices.size());
        // These bytes count towards the file's allowance, so many meshes pointing at the same
        // commands cannot multiply the work.
        if (!f.hasTable(o, strip.count, mdl::COMMAND_VERTEX_SIZE)) return false;
        for (int32_t k = 0; k < strip.count; ++k, o += mdl::COMMAND_VERTEX_SIZE) {
            ModelCommandVertex v{f.i16(o), f.i16(o + 2), f.i16(o + 4), f.i16(o + 6)};
            if (!inRange(v.vertex, vertices) || !inRange(v.normal, normals)) return false;
            mesh.commandVertices.push_back(v);
        }
        // Each vertex after the second adds a triangle: five vertices give three. Shorter runs are
        // kept but add none.
        if (strip.count > 2) mesh.triangleCount += strip.count - 2;
        if (strip.count > maxStripLength) maxStripLength = strip.count;
        mesh.strips.push_back(strip);
    }
}

bool readVectors(const FileView& f, int64_t table, int64_t count, std::vector<Vec3>& out) {
    if (!f.hasTable(table, count, mdl::VECTOR_SIZE)) return false;
    out.resize(count);
    for (int64_t i = 0; i < count; ++i)
        out[i] = f.vec3(table + mdl::VECTOR_SIZE * i);
    return true;
}

bool readBoneBytes(const FileView& f, int64_t table, int64_t count, int64_t bones,
                   std::vector<uint8_t>& out) {
    if (!f.hasTable(table, count, 1)) return false;
    out.resize(count);
    for (int64_t i = 0; i < count; ++i) {
        out[i] = f.u8(table + i);
        // Bone numbers are checked here once, so they can index the bone table directly later.
        if (out[i] >= bones) return false;
    }
    return true;
}

bool readBodyPartModel(const FileView& f, int64_t o, ModelTables& t, BodyPartModel& m) {
    int32_t meshCount = f.i32(o + mdl::MODEL_MESH_COUNT), meshTable = f.i32(o + mdl::MODEL_MESHES);
    int32_t vertexCount = f.i32(o + mdl::MODEL_VERTEX_COUNT);
    if (!f.hasTable(meshTable, meshCount, mdl::MESH_SIZE)) return false;
    int64_t bones = static_cast<int64_t>(t.bones.size());
    // A negative vertex count is refused inside readVectors, by hasTable.
    if (!readVectors(f, f.i32(o + mdl::MODEL_VERTICES), vertexCount, m.vertices) ||
        !readBoneBytes(f, f.i32(o + mdl::MODEL_VERTEX_BONES), vertexCount, bones, m.vertexBones))
        return false;
    // The meshes' normals follow one another in the model's normal table.
    m.meshes.resize(meshCount);
    // The sum is kept in 64 bits, as many large counts could overflow 32 before the table check
    // sees them.
    int64_t normalCount = 0;
    for (int32_t i = 0; i < meshCount; ++i) {
        int64_t mo = meshTable + i * mdl::MESH_SIZE;
        m.meshes[i].skinReference = f.i32(mo + mdl::MESH_SKIN_REFERENCE);
        m.meshes[i].normalCount = f.i32(mo + mdl::MESH_NORMAL_COUNT);
        // Meshes are drawn with family 0 of the skin table at least.
        if (m.meshes[i].normalCount < 0 || t.skinFamilyCount == 0 ||
            !inRange(m.meshes[i].skinReference, t.skinReferenceCount))
            return false;
        normalCount += m.meshes[i].normalCount;
    }
    if (!readVectors(f, f.i32(o + mdl::MODEL_NORMALS), normalCount, m.normals) ||
        !readBoneBytes(f, f.i32(o + mdl::MODEL_NORMAL_BONES), normalCount, bones, m.normalBones))
        return false;
    // A second pass is needed because commands are checked against the normals, whose number is
    // known only after all meshes have been counted.
    for (int32_t i = 0; i < meshCount; ++i) {
        ModelMesh& mesh = m.meshes[i];
        int64_t commands = f.i32(meshTable + i * mdl::MESH_SIZE + mdl::MESH_COMMANDS);
        if (!readCommands(f, commands, m, mesh, t.maxStripLength)) return false;
        m.triangleCount += mesh.triangleCount;
    }
    // The maxima run over all models of all body parts. maxTriangles sizes the vertex buffer, so
    // it must cover whichever model body selects.
    t.maxVertices = std::max(t.maxVertices, vertexCount);
    t.maxNormals = std::max(t.maxNormals, static_cast<int32_t>(normalCount));
    t.maxTriangles = std::max(t.maxTriangles, m.triangleCount);
    return true;
}

bool readBodyParts(const FileView& f, ModelTables& t) {
    auto readModel = [&](int64_t o, int32_t, BodyPartModel& m) {
        return readBodyPartModel(f, o, t, m);
    };
    auto read = [&](int64_t o, int32_t, ModelBodyPart& part) {
        int32_t models = f.i32(o + mdl::BODY_PART_MODEL_COUNT);
        // A negative base is accepted; selectBodyPartMesh brings a negative remainder back into
        // range.
        part.base = f.i32(o + mdl::BODY_PART_BASE);
        // The body value is divided by the base and taken modulo the model count.
        if (models <= 0 || part.base == 0) return false;
        return readTable(f, models, f.i32(o + mdl::BODY_PART_MODELS), mdl::MODEL_SIZE, part.models,
                         readModel);
    };
    return readTable(f, f.i32(mdl::HEADER_BODY_PART_COUNT), f.i32(mdl::HEADER_BODY_PARTS),
                     mdl::BODY_PART_SIZE, t.bodyParts, read);
}

} // namespace

const ModelTexture& meshTexture(const ModelTables& tables, const ModelMesh& mesh, int family) {
    // The table holds one row per family. With 3 references, family 1 and reference 2 lie at 1 * 3
    // + 2 = 5. family must be below the family count, as Model::textureFamily ensures.
    int index = tables.skins[family * tables.skinReferenceCount + mesh.skinReference];
    return tables.textures[index];
}

bool readModelHeaderField(const std::vector<uint8_t>& file, size_t offset, int32_t& value) {
    FileView f(file);
    // On a file too short for the field, value keeps what it held.
    if (!f.has(static_cast<int64_t>(offset), 4)) return false;
    value = f.i32(static_cast<int64_t>(offset));
    return true;
}

bool readModelTextures(const std::vector<uint8_t>& file, std::vector<ModelTexture>& textures) {
    FileView f(file);
    // This also covers readSkins, which later takes its header fields from the same file without a
    // check of its own.
    if (!f.has(0, mdl::HEADER_BODY_PARTS + 4)) return false;
    auto read = [&](int64_t o, int32_t, ModelTexture& t) {
        t.name = f.text(o + mdl::TEXTURE_NAME, mdl::NAME_LENGTH);
        t.flags = f.i32(o + mdl::TEXTURE_FLAGS);
        t.width = f.i32(o + mdl::TEXTURE_WIDTH);
        t.height = f.i32(o + mdl::TEXTURE_HEIGHT);
        // Texture coordinates are divided by the size.
        return t.width > 0 && t.height > 0;
    };
    return readTable(f, f.i32(mdl::HEADER_TEXTURE_COUNT), f.i32(mdl::HEADER_TEXTURES),
                     mdl::TEXTURE_SIZE, textures, read);
}

bool parseModelFiles(const std::vector<uint8_t>& file, const std::vector<uint8_t>& textureFile,
                     const std::vector<ModelBuffer>& groupFiles, ModelTables& tables) {
    FileView f(file);
    if (!f.has(0, mdl::HEADER_BODY_PARTS + 4)) return false;
    ModelTables t;
    // The three readers and readBodyParts share one view, so all their tables together must fit
    // the size of the main file.
    if (!readBones(f, t) || !readBoneControllers(f, t) || !readSequences(f, file, groupFiles, t))
        return false;
    // The texture file is measured through separate views, even when it is the main file.
    if (!readModelTextures(textureFile, t.textures) || !readSkins(FileView(textureFile), t))
        return false;
    if (!readBodyParts(f, t)) return false;
    tables = std::move(t);
    return true;
}

int posedBlendCount(const ModelSequence& sequence) {
    // Only 1, 2 or 4 blends are posed: a count of 3 or 9 gives 2, and 0 gives 1.
    if (sequence.blendCount == 4) return 4;
    return sequence.blendCount > 1 ? 2 : 1;
}

static std::string withoutExtension(const std::string& name) {
    // The last four characters go, whatever they are: "crate.mdl" becomes "crate", and a name
    // shorter than four becomes empty.
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::string modelTextureFileName(const std::string& name) {
    return withoutExtension(name) + "T.mdl";
}

std::string modelSequenceGroupFileName(const std::string& name, int group) {
    char suffix[32];
    // Group 3 gives "03.mdl" and group 12 gives "12.mdl"; the number grows past two digits when it
    // must.
    std::snprintf(suffix, sizeof suffix, "%02d.mdl", group);
    return withoutExtension(name) + suffix;
}

bool findPackedRun(const std::vector<uint8_t>& file, size_t offset, int frame, PackedRun& run) {
    FileView f(file);
    int64_t header = static_cast<int64_t>(offset);
    for (;;) {
        if (!f.has(header, 2)) return false;
        // A run starts with two bytes, the number of stored values and the number of frames it
        // covers, followed by the values at two bytes each.
        int valid = f.u8(header), total = f.u8(header + 1);
        // A run covering no frames is refused, since it would bring the search no nearer to the
        // frame.
        if (total == 0 || !f.has(header + 2, 2 * static_cast<int64_t>(valid))) return false;
        if (total > frame) {
            run.header = static_cast<size_t>(header);
            run.valid = valid;
            run.total = total;
            run.frame = frame;
            return true;
        }
        // The frame becomes relative to the next run: with runs of 4 and 10 frames, frame 6 is
        // frame 2 of the second.
        frame -= total;
        // The step covers the header and the stored values: 3 values make 2 * (3 + 1) = 8 bytes.
        header += 2 * (static_cast<int64_t>(valid) + 1);
    }
}

int16_t packedValue(const std::vector<uint8_t>& file, const PackedRun& run, int i) {
    // There is no bounds check: run must come from findPackedRun on the same bytes, and i must be
    // from 0 to valid - 1. With the header at 100, value 2 lies at 106.
    return FileView(file).i16(static_cast<int64_t>(run.header) + 2 * (1 + i));
}

int16_t nextRunValue(const std::vector<uint8_t>& file, const PackedRun& run, int16_t fallback) {
    FileView f(file);
    // Skips this run and the next header to reach the next run's first value: header 100 with 3
    // values leads to 110. The fallback is answered when the file ends before it.
    int64_t at = static_cast<int64_t>(run.header) + 2 * (run.valid + 2);
    return f.has(at, 2) ? f.i16(at) : fallback;
}
