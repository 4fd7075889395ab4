#include "gfx/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/app_context.h"

bool Model::setFiles(ModelBuffer file, ModelBuffer textures, std::vector<ModelBuffer> groups) {
    if (!file || !textures) return false;
    auto parsed = std::make_shared<ModelTables>();
    // Parsing fills a fresh table, so a refused file returns before any member has been replaced.
    if (!parseModelFiles(*file, *textures, groups, *parsed)) return false;
    fileData = std::move(file);
    textureData = std::move(textures);
    groupData = std::move(groups);
    tables = std::move(parsed);
    boneAdjust.assign(tables->boneControllers.size(), 0.0f);
    return true;
}

void Model::takeFiles(const Model& record) {
    fileData = record.fileData;
    textureData = record.textureData;
    groupData = record.groupData;
    tables = record.tables;
    // The tables are shared with the record, but the adjustments belong to this instance and start
    // at zero, one per controller.
    boneAdjust.assign(tables ? tables->boneControllers.size() : 0, 0.0f);
    std::memcpy(controllers, record.controllers, sizeof controllers);
    std::memcpy(blending, record.blending, sizeof blending);
    mouth = record.mouth;
    enabled = 1;
}

void Model::setUp(float x, float y, float z) {
    placement.position.set(x, y, z);
    for (int i = 0; i < 4; ++i)
        setBoneController(i, 0);
    setMouth(0);
    selectSequenceByName("idle");
    scale.set(1, 1, 1);
    int parts = tables ? static_cast<int>(tables->bodyParts.size()) : 0;
    for (int j = 0; j < parts; ++j)
        selectBodyPartMesh(j);

    vertexBuffer.reset();
    indexBuffer.reset();
    IDirect3DDevice8* device = appContext().device;
    if (!device) return;
    UINT bytes = static_cast<UINT>(vertexBufferTriangles()) * 3 * sizeof(ModelVertex);
    IDirect3DVertexBuffer8* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(bytes, 0, MODEL_VERTEX_FORMAT, D3DPOOL_SYSTEMMEM,
                                          &buffer)) ||
        !buffer)
        return;
    vertexBuffer.reset(buffer);
    BYTE* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, bytes, &data, 0)) && data) {
        std::memset(data, 0, bytes);
        buffer->Unlock();
    }
    IDirect3DIndexBuffer8* indices = nullptr;
    UINT indexBytes = static_cast<UINT>(vertexBufferTriangles()) * 3 * sizeof(uint16_t);
    if (SUCCEEDED(
            device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &indices)))
        indexBuffer.reset(indices);
}

int Model::vertexBufferTriangles() const {
    int needed = tables ? tables->maxTriangles : 0;
    return std::max(MODEL_BUFFER_TRIANGLES, needed);
}

void Model::freeFileData() {
    // Drops this instance's pointer to the main file only. The bytes live on while another
    // instance, or textureData when both are the same file, still holds them.
    fileData.reset();
}

int Model::findSequence(const std::string& label) const {
    if (!tables) return 0;
    const auto& sequences = tables->sequences;
    for (size_t i = 0; i < sequences.size(); ++i)
        if (sequences[i].label == label) return static_cast<int>(i);
    return static_cast<int>(sequences.size());
}

void Model::selectSequenceByName(const std::string& label) {
    if (!tables) return;
    int i = findSequence(label);
    if (i >= static_cast<int>(tables->sequences.size())) return;
    selectSequence(i);
    // Only this path sets the label; selectSequence by index leaves the former one in place.
    sequenceLabel = tables->sequences[i].label;
}

void Model::selectSequence(int i) {
    int count = tables ? static_cast<int>(tables->sequences.size()) : 0;
    if (i >= count)
        sequence = 0;
    else if (i < 0)
        sequence = count - 1;
    else
        sequence = i;
    frame = 0;
}

// A rotation value brought into the range of a controller from start to end.
// A range of a full circle or more wraps the value into 0..360; a smaller
// one takes the turn nearest its middle.
static float wrapRotation(float value, float start, float end, bool fullCircle) {
    // A reversed range is mirrored: for 30 to -30, the value 10 becomes -10. Such a range never
    // passes the full-circle test below.
    if (end < start) value = -value;
    if (fullCircle && end > start + 359.0f) {
        if (value > 360.0f)
            value -= std::trunc(value / 360.0f) * 360.0f;
        else if (value < 0.0f)
            value += std::trunc(-value / 360.0f + 1.0f) * 360.0f;
    } else {
        float mid = (start + end) / 2.0f;
        // One turn at most is moved. For 0 to 90 the middle is 45, so 300 lies above 225 and
        // becomes -60.
        if (value > mid + 180.0f) value -= 360.0f;
        if (value < mid - 180.0f) value += 360.0f;
    }
    return value;
}

// The code 0..steps of a value between start and end, truncated toward zero.
static int encodeValue(float value, float start, float end, int steps) {
    float code = (value - start) * static_cast<float>(steps) / (end - start);
    // The negated test also catches NaN, which 0 / 0 gives when value, start and end are equal.
    if (!(code > 0.0f)) return 0; // also an empty range
    if (code >= static_cast<float>(steps)) return steps;
    return static_cast<int>(code);
}

// Encodes into the code of the controller with this index; answers the value
// the code stands for, or `value` when the model has no such controller.
static float encodeController(const ModelTables* tables, int index, float value, int steps,
                              uint8_t& code) {
    if (!tables) return value;
    for (const ModelBoneController& c : tables->boneControllers) {
        // The first record with this index sets the range; later ones with the same index are not
        // looked at.
        if (c.index != index) continue;
        if (c.type & MODEL_ROTATION_BITS) value = wrapRotation(value, c.start, c.end, true);
        int n = encodeValue(value, c.start, c.end, steps);
        code = static_cast<uint8_t>(n);
        // Decoding shows the caller the loss from truncation: 50 in 0 to 100 with 255 steps is
        // code 127, answered as about 49.8.
        return c.start + (c.end - c.start) * static_cast<float>(n) / static_cast<float>(steps);
    }
    return value;
}

float Model::setBoneController(int i, float value) {
    if (i < 0 || i > 3) return value;
    return encodeController(tables.get(), i, value, 255, controllers[i]);
}

float Model::setMouth(float value) {
    return encodeController(tables.get(), MODEL_MOUTH_INDEX, value, 64, mouth);
}

float Model::setBlendValue(int i, float value) {
    if (!tables || i < 0 || i > 1) return value;
    // The range belongs to the current sequence, so a code set for one sequence may mean another
    // value after a switch.
    const ModelSequence& s = currentSequence();
    if (s.blendType[i] == 0) return value;
    float start = s.blendStart[i], end = s.blendEnd[i];
    if (s.blendType[i] & MODEL_ROTATION_BITS) value = wrapRotation(value, start, end, false);
    int n = encodeValue(value, start, end, 255);
    blending[i] = static_cast<uint8_t>(n);
    return start + (end - start) * static_cast<float>(n) / 255.0f;
}

int Model::selectSkinFamily(int i) {
    if (tables && i <= tables->skinFamilyCount) skinFamily = i;
    return skinFamily;
}

int Model::textureFamily() const {
    // selectSkinFamily also stores negative numbers and the count itself; here they fall back to
    // family 0. Needs tables.
    return skinFamily > 0 && skinFamily < tables->skinFamilyCount ? skinFamily : 0;
}

void Model::selectBodyPartMesh(int j) {
    if (!tables || tables->bodyParts.empty()) {
        bodyPartModel = nullptr;
        return;
    }
    const auto& parts = tables->bodyParts;
    if (j < 0 || j >= static_cast<int>(parts.size())) j = 0;
    const ModelBodyPart& part = parts[j];
    int count = static_cast<int>(part.models.size());
    // body packs one choice per part. With base 1 and 2 models, then base 2 and 3 models, body 5
    // picks model 1 and then 5 / 2 % 3 = 2. Parsing refuses a base of 0 and a part without models.
    int m = (body / part.base) % count;
    if (m < 0) m += count;
    bodyPartModel = &part.models[m];
}

const ModelSequence& Model::currentSequence() {
    if (sequence < 0 || sequence >= static_cast<int>(tables->sequences.size())) sequence = 0;
    return tables->sequences[sequence];
}

void Model::animate(float dt) {
    if (!tables) return;
    const ModelSequence& s = currentSequence();
    // The step is capped, so after a long pause a rate of 30 advances the frame by 3 at most.
    frame += s.frameRate * std::min(dt, 0.1f);
    if (s.frameCount > 1) {
        float last = static_cast<float>(s.frameCount - 1);
        // The last frame counts as the first one again: with 31 frames the cycle is 30 long, and
        // frame 65 becomes 5.
        frame -= last * std::trunc(frame / last);
        // A sequence played backwards wraps to its end.
        if (frame < 0.0f) frame += last;
    } else {
        frame = 0.0f;
    }
}

void Model::update(float dt) {
    placement.stepMotion(dt);
    placement.stepSpin(dt);
    // Both blends return to the code for 0, so a value an owner sets lasts only until the next
    // update.
    setBlendValue(0, 0);
    setBlendValue(1, 0);
    for (Timer& t : timers)
        t.tick(dt);
}
