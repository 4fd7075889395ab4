/*
 * Gathers bones, skins and sequences into one model, then turns the skins into textures and skin
 * families and hands the result to the tree. Bones have to be added before sequences, because the
 * key lists are sized from the bones present at that moment. Textures appear only in write(),
 * which appends to the list, so a maker is written once.
 */
#include "model_builder.h"

ModelMaker::ModelMaker(const std::string& name, const std::string& imageType)
    : imageType_(imageType) {
    m_.name = name;
}

int ModelMaker::bone(const std::string& name, int parent, V3 pivot) {
    m_.bones.push_back({name, parent, pivot});
    return static_cast<int>(m_.bones.size()) - 1;
}

int ModelMaker::skin(const std::string& stem, const Image& image, const Image* second) {
    Material mat;
    mat.texture = stem + imageType_;
    int ref = m_.shape.addMaterial(mat);
    // An empty name marks a skin without an alternate, which keeps both lists the same length so
    // that one index serves both.
    skins_.push_back({stem + imageType_, image});
    alternates_.push_back(second ? std::make_pair(stem + "_2" + imageType_, *second)
                                 : std::make_pair(std::string(), Image()));
    m_.shape.material = ref;
    return ref;
}

void ModelMaker::use(int skinRef, int boneIndex) {
    m_.shape.material = skinRef;
    m_.shape.bone = boneIndex;
}

// The returned reference points into a vector, so the next call may invalidate it: fill in the
// keys before adding another sequence.
MdlSequence& ModelMaker::sequence(const std::string& label, float fps, int frames, int group) {
    MdlSequence s;
    s.label = label, s.fps = fps, s.frames = frames, s.group = group;
    s.keys.resize(m_.bones.size());
    m_.sequences.push_back(s);
    return m_.sequences.back();
}

void ModelMaker::write(DataTree& tree) {
    // Family 0 takes the first images; family 1 the alternates where given.
    std::vector<int> first, second;
    for (size_t r = 0; r < skins_.size(); ++r) {
        first.push_back(addTexture(skins_[r].first, skins_[r].second));
        // Both families start out equal: of two skins with an alternate for the second only, they
        // end as {0, 1} and {0, 2}.
        second.push_back(first.back());
    }
    bool twoFamilies = false;
    for (size_t r = 0; r < alternates_.size(); ++r)
        if (!alternates_[r].first.empty()) {
            second[r] = addTexture(alternates_[r].first, alternates_[r].second);
            twoFamilies = true;
        }
    m_.skinFamilies = {first};
    if (twoFamilies) m_.skinFamilies.push_back(second);
    for (const MdlTexture& t : m_.textures)
        tree.writeImage("model/" + t.name, images_.at(t.name));
    tree.writeModel("model", m_);
}

int ModelMaker::addTexture(const std::string& file, const Image& img) {
    m_.textures.push_back({file, img.width(), img.height(), 0});
    images_[file] = img;
    return static_cast<int>(m_.textures.size()) - 1;
}
