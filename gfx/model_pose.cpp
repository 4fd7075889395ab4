/*
 * Turns a model's current sequence and frame into bone matrices, then into lit vertices and
 * triangles ready to draw. Packed animation values become a rotation and position per bone, blends
 * are mixed pairwise, and parent transforms are chained in. The steps hand results on through the
 * shared modelPoseScratch, so for one model the order is computeBoneMatrices, prepareLighting,
 * poseBodyPart, then writeMeshTriangles or writeMeshIndexed. Posing another model in between
 * overwrites those results.
 */
#include <algorithm>
#include <cmath>

#include "gfx/model.h"

constinit ModelPoseScratch modelPoseScratch;
constinit std::vector<ModelVertex> modelVertexScratch;
constinit std::vector<uint16_t> modelIndexScratch;

// Assigning fresh objects gives the memory back, where clear() would keep the capacity. Matrices,
// lights and placed vertices are lost with it, so a model must be posed again before its meshes
// are written.
void releaseModelScratch() {
    modelPoseScratch = ModelPoseScratch();
    modelVertexScratch = std::vector<ModelVertex>();
    modelIndexScratch = std::vector<uint16_t>();
}

namespace {

constexpr float PI = 3.14159265358979f;

// Ambient and shade of the fixed overhead light.
constexpr float AMBIENT = 32.0f;
constexpr float SHADE = 192.0f;

// Grows only, so a buffer may be longer than the current model needs and hold old entries past n.
// Loops must take their bounds from the model's tables, not from v.size(). Growing moves the
// storage, so pointers into it do not survive.
template <typename T> void fit(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}

// The two packed values a rotation channel gives for frame k: the frame's own
// and the one after it.
void rotationValues(const std::vector<uint8_t>& file, size_t start, int k, float& a1, float& a2) {
    PackedRun r;
    // With no run to read, both values are 0 and the channel stays at its rest value.
    if (!findPackedRun(file, start, k, r)) {
        a1 = a2 = 0;
        return;
    }
    int f = r.frame;
    if (r.valid > f + 1) {
        a1 = packedValue(file, r, f);
        a2 = packedValue(file, r, f + 1);
        return;
    }
    // Past the stored values the run repeats its last one.
    int16_t last = packedValue(file, r, r.valid - 1);
    a1 = last;
    // The run's last frame leads into the first value of the next run. With 2 values stored for 5
    // frames, frames 2 and 3 give the last value twice, while frame 4 pairs it with the next
    // run's.
    a2 = r.total > f + 1 ? last : nextRunValue(file, r, last);
}

// The packed value of a position channel at frame k + s.
float positionValue(const std::vector<uint8_t>& file, size_t start, int k, float s) {
    PackedRun r;
    if (!findPackedRun(file, start, k, r)) return 0;
    int f = r.frame;
    if (r.valid > f + 1)
        return packedValue(file, r, f) * (1.0f - s) + packedValue(file, r, f + 1) * s;
    // A frame on the last stored value is held for its whole length, without blending towards what
    // follows.
    if (r.valid == f + 1) return packedValue(file, r, f);
    float last = packedValue(file, r, r.valid - 1);
    if (r.total <= f + 1) return last * (1.0f - s) + nextRunValue(file, r, last) * s;
    return last;
}

// Leaves the mix in a: s = 0 keeps a, s = 1 gives b. The rotation goes through q so that the slerp
// does not write over its own input.
void mixPoses(std::vector<BonePose>& a, std::vector<BonePose>& b, size_t bones, float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    for (size_t i = 0; i < bones; ++i) {
        Quaternion q;
        slerpQuaternion(a[i].rotation, b[i].rotation, s, q);
        std::copy(q, q + 4, a[i].rotation);
        a[i].position = a[i].position * (1.0f - s) + b[i].position * s;
    }
}

} // namespace

// Fills boneAdjust with one offset per controller record, not per bone; poseBlend looks it up
// through bone.controller, so this must run first.
void Model::computeBoneAdjustments() {
    const auto& records = tables->boneControllers;
    for (size_t j = 0; j < records.size(); ++j) {
        const ModelBoneController& c = records[j];
        float v = 0;
        if (c.index >= 0 && c.index <= 3) {
            if (c.type & MODEL_WRAPPING_LOOP) {
                // A looping controller covers a full turn in 256 steps of 1.40625 degrees: a value
                // of 64 gives start + 90.
                v = controllers[c.index] * 1.40625f + c.start;
            } else {
                float k = std::clamp(controllers[c.index] / 255.0f, 0.0f, 1.0f);
                v = (1.0f - k) * c.start + k * c.end;
            }
        } else if (c.index == MODEL_MOUTH_INDEX) {
            // The mouth reaches its end value at 64 and stays there; 32 is halfway.
            float k = std::min(mouth / 64.0f, 1.0f);
            v = (1.0f - k) * c.start + k * c.end;
        }
        // Rotation ranges are in degrees but bone values in radians; position offsets are used as
        // they are.
        if (c.type & MODEL_ROTATION_BITS)
            boneAdjust[j] = v * PI / 180.0f;
        else if (c.type & MODEL_POSITION_BITS)
            boneAdjust[j] = v;
        else
            boneAdjust[j] = 0;
    }
}

// Writes one blend of the sequence to out, which needs an entry per bone. Poses are relative to
// the parent bone; computeBoneMatrices chains them afterwards.
void Model::poseBlend(int blend, std::vector<BonePose>& out) const {
    const ModelSequence& s = tables->sequences[sequence];
    const std::vector<uint8_t>& file = s.group == 0 ? *fileData : *groupData[s.group];
    const auto& bones = tables->bones;

    // The frame split into its whole frame k and fraction; out-of-range
    // frames are held at the ends.
    int lastFrame = s.frameCount > 1 ? s.frameCount - 1 : 0;
    float f = std::clamp(frame, 0.0f, static_cast<float>(lastFrame));
    // A NaN frame passes through clamp unchanged and fails this comparison, so it becomes frame 0.
    if (!(f >= 0.0f)) f = 0.0f;
    // Near 2^31 frames the float end rounds past the last frame: hold it there.
    int k = f < static_cast<float>(lastFrame) ? static_cast<int>(f) : lastFrame;
    float fraction = f - static_cast<float>(k);

    // Records are stored blend by blend, with one 12-byte record per bone. With 3 bones, bone 2 of
    // blend 1 starts 36 + 24 = 60 bytes after animationStart.
    size_t records = s.animationStart + static_cast<size_t>(blend) * bones.size() * 12;
    for (size_t b = 0; b < bones.size(); ++b) {
        const ModelBone& bone = bones[b];
        size_t record = records + b * 12;
        auto channelOffset = [&](int j) {
            return static_cast<size_t>(file[record + 2 * j] | (file[record + 2 * j + 1] << 8));
        };
        Vec3 angle1, angle2;
        float* a1 = &angle1.x;
        float* a2 = &angle2.x;
        for (int j = 0; j < 3; ++j) {
            float rest = bone.value[3 + j];
            size_t offset = channelOffset(3 + j);
            if (offset == 0) {
                a1[j] = a2[j] = rest;
            } else {
                float v1, v2;
                rotationValues(file, record + offset, k, v1, v2);
                a1[j] = rest + v1 * bone.scale[3 + j];
                a2[j] = rest + v2 * bone.scale[3 + j];
            }
            int c = bone.controller[3 + j];
            if (c != -1) {
                a1[j] += boneAdjust[c];
                a2[j] += boneAdjust[c];
            }
        }
        BonePose& pose = out[b];
        // Equal angles, as in a channel set at rest, need one conversion and no slerp.
        if (angle1 == angle2) {
            eulerToQuaternion(angle1, pose.rotation);
        } else {
            Quaternion q1, q2;
            eulerToQuaternion(angle1, q1);
            eulerToQuaternion(angle2, q2);
            slerpQuaternion(q1, q2, fraction, pose.rotation);
        }

        float* p = &pose.position.x;
        for (int j = 0; j < 3; ++j) {
            p[j] = bone.value[j];
            size_t offset = channelOffset(j);
            if (offset != 0)
                p[j] += positionValue(file, record + offset, k, fraction) * bone.scale[j];
            if (bone.controller[j] != -1) p[j] += boneAdjust[bone.controller[j]];
        }
    }
    // Runs after the bone loop, which would otherwise write the position again. It also drops the
    // motion bone's rest position and controller offset on these axes.
    if (s.motionType & MODEL_POSITION_BITS) {
        Vec3& motion = out[s.motionBone].position;
        if (s.motionType & 0x1) motion.x = 0;
        if (s.motionType & 0x2) motion.y = 0;
        if (s.motionType & 0x4) motion.z = 0;
    }
}

void Model::computeBoneMatrices() {
    if (!tables) return;
    const ModelSequence& s = currentSequence();
    size_t bones = tables->bones.size();
    ModelPoseScratch& scratch = modelPoseScratch;
    fit(scratch.boneTransforms, bones);
    for (auto& blend : scratch.blends)
        fit(blend, bones);

    computeBoneAdjustments();
    auto& poses = scratch.blends;
    poseBlend(0, poses[0]);
    int blends = posedBlendCount(s);
    if (blends > 1) {
        poseBlend(1, poses[1]);
        mixPoses(poses[0], poses[1], bones, blending[0] / 255.0f);
    }
    // Four blends form a two by two grid: blending[0] mixes 0 with 1 and 2 with 3, then
    // blending[1] mixes the two results. The final pose is in poses[0] in each case.
    if (blends == 4) {
        poseBlend(2, poses[2]);
        poseBlend(3, poses[3]);
        mixPoses(poses[2], poses[3], bones, blending[0] / 255.0f);
        mixPoses(poses[0], poses[2], bones, blending[1] / 255.0f);
    }

    for (size_t b = 0; b < bones; ++b) {
        Matrix3x4 m;
        quaternionToMatrix(poses[0][b].rotation, m);
        m.m[0][3] = poses[0][b].position.x;
        m.m[1][3] = poses[0][b].position.y;
        m.m[2][3] = poses[0][b].position.z;
        // A parent comes earlier in the table, so its matrix is already complete here.
        int parent = tables->bones[b].parent;
        if (parent < 0)
            scratch.boneTransforms[b] = m;
        else
            multiplyMatrix3x4(scratch.boneTransforms[parent], m, scratch.boneTransforms[b]);
    }
}

// Needs the matrices of computeBoneMatrices. The light is turned once per bone, so vertexLight can
// use the normals as stored.
void Model::prepareLighting() {
    if (!tables) return;
    size_t bones = tables->bones.size();
    fit(modelPoseScratch.boneLights, bones);
    const Vec3 light(0, 0, -1);
    for (size_t b = 0; b < bones; ++b)
        rotateVector3x4(light, modelPoseScratch.boneTransforms[b], modelPoseScratch.boneLights[b]);
}

float Model::vertexLight(int bone, int flags, const Vec3& normal) const {
    float illum;
    if (flags & MODEL_FLAT_SHADING) {
        illum = AMBIENT + SHADE * 0.8f;
    } else {
        // The light vector points the way the light travels, so a positive cosine means a surface
        // turned away from it. Cosine 1 leaves 32, 0.5 gives 128, and 0 or less the full 224,
        // before division by 255.
        float cosine = std::min(1.0f, normal.dot(modelPoseScratch.boneLights[bone]));
        illum = AMBIENT + SHADE;
        if (cosine > 0) illum -= SHADE * cosine;
    }
    if (illum <= 0) return 0;
    return std::min(illum, 255.0f) / 255.0f;
}

void Model::poseBodyPart() {
    const BodyPartModel& m = *bodyPartModel;
    ModelPoseScratch& scratch = modelPoseScratch;
    fit(scratch.transformedVertices, m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i)
        transformPoint3x4(m.vertices[i], scratch.boneTransforms[m.vertexBones[i]],
                          scratch.transformedVertices[i]);

    fit(scratch.lightValues, m.normals.size());
    // n runs on across the meshes because their normals lie one after the other. Each normal takes
    // the flags of its own mesh's texture, so the light can change with the skin family.
    size_t n = 0;
    for (const ModelMesh& mesh : m.meshes) {
        int flags = meshTexture(*tables, mesh, textureFamily()).flags;
        for (int i = 0; i < mesh.normalCount; ++i, ++n)
            scratch.lightValues[n] = vertexLight(m.normalBones[n], flags, m.normals[n]);
    }
}

namespace {

// Corner k of a strip or fan as the model's vertex: placed, lit and mapped.
ModelVertex stripVertex(const ModelMesh& mesh, const ModelStrip& strip, int k, float sScale,
                        float tScale) {
    const ModelCommandVertex& c = mesh.commandVertices[strip.first + k];
    const Vec3& p = modelPoseScratch.transformedVertices[c.vertex];
    float light = modelPoseScratch.lightValues[c.normal];
    // Maps light 0 to 1 onto grey 55 to 255, so unlit corners are not black.
    DWORD grey = static_cast<DWORD>(static_cast<int>(light * 200.0f + 55.0f)) & 0xff;
    ModelVertex v;
    v.x = p.x;
    v.y = -p.y;
    v.z = p.z;
    v.colour = 0xff000000u | grey << 16 | grey << 8 | grey;
    v.u = c.s * sScale;
    v.v = c.t * tScale;
    return v;
}

// Calls put(a, b, c) for each triangle of a strip or fan of n corners.
template <typename Put> int forEachRunTriangle(int n, bool fan, Put put) {
    int t = 0;
    if (fan) {
        for (int k = 0; k + 2 < n; ++k, ++t)
            put(k + 1, k + 2, 0);
    } else {
        // Even triangles come first, then the odd ones with two corners swapped to keep the same
        // winding. A strip of 5 gives (1,2,0), (3,4,2), then (1,3,2): n - 2 triangles, as for a
        // fan.
        for (int k = 0; k + 2 < n; k += 2, ++t)
            put(k + 1, k + 2, k);
        for (int k = 1; k + 2 < n; k += 2, ++t)
            put(k, k + 2, k + 1);
    }
    return t;
}

} // namespace

// Writes three vertices per triangle, so out needs room for 3 * (count - 2) per strip. Corners are
// built in modelVertexScratch first, so out must not point into it.
int Model::writeMeshTriangles(int m, ModelVertex* out) const {
    const ModelMesh& mesh = bodyPartModel->meshes[m];
    const ModelTexture& texture = meshTexture(*tables, mesh, textureFamily());
    float sScale = 1.0f / static_cast<float>(texture.width);
    float tScale = 1.0f / static_cast<float>(texture.height);
    fit(modelVertexScratch, static_cast<size_t>(tables->maxStripLength));

    int triangles = 0;
    for (const ModelStrip& strip : mesh.strips) {
        for (int k = 0; k < strip.count; ++k)
            modelVertexScratch[k] = stripVertex(mesh, strip, k, sScale, tScale);
        triangles += appendRunTriangles(modelVertexScratch.data(), strip.count, strip.fan,
                                        out + 3 * triangles);
    }
    return triangles;
}

// Stores each corner once and joins them by index: a strip of 4 takes 4 vertices and 6 indices.
// The vertices array needs room for the corners of the mesh's strips of 3 or more.
int Model::writeMeshIndexed(int m, ModelVertex* vertices, int& vertexCount,
                            std::vector<uint16_t>& indices) const {
    const ModelMesh& mesh = bodyPartModel->meshes[m];
    const ModelTexture& texture = meshTexture(*tables, mesh, textureFamily());
    float sScale = 1.0f / static_cast<float>(texture.width);
    float tScale = 1.0f / static_cast<float>(texture.height);
    indices.clear();
    vertexCount = 0;
    int triangles = 0;
    for (const ModelStrip& strip : mesh.strips) {
        if (strip.count < 3) continue; // no triangle
        for (int k = 0; k < strip.count; ++k)
            vertices[vertexCount + k] = stripVertex(mesh, strip, k, sScale, tScale);
        // vertexCount is still the strip's first vertex here, so it must be advanced only
        // afterwards.
        triangles += appendRunIndices(vertexCount, strip.count, strip.fan, indices);
        vertexCount += strip.count;
    }
    return triangles;
}

int appendRunTriangles(const ModelVertex* q, int n, bool fan, ModelVertex* out) {
    return forEachRunTriangle(n, fan, [&, t = 0](int a, int b, int c) mutable {
        out[3 * t] = q[a];
        out[3 * t + 1] = q[b];
        out[3 * t + 2] = q[c];
        ++t;
    });
}

// Indices are 16 bits wide, so first + n may not go beyond 65536.
int appendRunIndices(int first, int n, bool fan, std::vector<uint16_t>& out) {
    return forEachRunTriangle(n, fan, [&](int a, int b, int c) {
        out.push_back(static_cast<uint16_t>(first + a));
        out.push_back(static_cast<uint16_t>(first + b));
        out.push_back(static_cast<uint16_t>(first + c));
    });
}
