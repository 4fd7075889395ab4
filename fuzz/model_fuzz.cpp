// Any bytes as a model's main file (which also serves as its texture file
// and every sequence-group file): read, then every sequence posed over a few
// frames with its controllers, blends and each body-part model.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gfx/model.h"
#include "gfx/model_format.h"

namespace {

void pose(Model& model) {
    model.computeBoneMatrices();
    model.prepareLighting();
    if (!model.bodyPartModel) return;
    model.poseBodyPart();
    std::vector<ModelVertex> out(3 * size_t(model.vertexBufferTriangles()));
    int first = 0;
    for (size_t m = 0; m < model.bodyPartModel->meshes.size(); ++m) {
        first += model.writeMeshTriangles(int(m), out.data() + 3 * first);
        if (first > model.vertexBufferTriangles()) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    int32_t groups = 1;
    readModelHeaderField(*file, mdl::HEADER_GROUP_COUNT, groups);
    std::vector<ModelBuffer> groupFiles(std::clamp(groups, 1, 16), file);
    Model model;
    if (!model.setFiles(file, file, groupFiles)) return 0;
    model.setUp(0, 0, 0);
    int sequences = std::min<int>(int(model.tables->sequences.size()), 8);
    for (int s = 0; s < sequences; ++s) {
        model.selectSequence(s);
        model.setBoneController(0, 45);
        model.setBoneController(1, -400);
        model.setMouth(30);
        model.setBlendValue(0, 20);
        model.setBlendValue(1, -20);
        for (int j = 0; j < int(model.tables->bodyParts.size()) && j < 4; ++j) {
            model.body = j * 7 + s;
            model.selectBodyPartMesh(j);
        }
        model.selectSkinFamily(s);
        for (float dt : {0.0f, 0.05f, 0.1f, 0.1f}) {
            model.animate(dt);
            pose(model);
        }
    }
    return 0;
}
