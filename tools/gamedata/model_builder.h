// Builds one skeletal model in code: bones, skins (with an optional second
// skin family), the shape, and sequences of keyed poses; then writes the
// model with its skin images into folder "model".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mdl_file.h"
#include "tree.h"

class ModelMaker {
  public:
    // imageType: the file type of the skins, ".bmp" or ".png".
    explicit ModelMaker(const std::string& name, const std::string& imageType = ".bmp");

    // A bone turning about `pivot` (game axes, model units); parents first.
    int bone(const std::string& name, int parent, V3 pivot);
    // A skin reference with its image, and the image the second family shows
    // in its place (none: the same image). Made current for added shapes.
    int skin(const std::string& stem, const Image& image, const Image* second = nullptr);
    // Shapes added next take this skin and bone.
    void use(int skinRef, int boneIndex);
    Geometry& shape() { return m_.shape; }
    // A sequence with one (empty) key list per bone.
    MdlSequence& sequence(const std::string& label, float fps, int frames, int group = 0);
    MdlModel& model() { return m_; }

    // The skin families, the skin images and the model files.
    void write(DataTree& tree);

  private:
    int addTexture(const std::string& file, const Image& img);

    MdlModel m_;
    std::string imageType_;
    std::vector<std::pair<std::string, Image>> skins_, alternates_;
    std::map<std::string, Image> images_;
};
