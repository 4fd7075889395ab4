// Pictures of the data tree for people: contact sheets of the images and
// software renders of the meshes, the models and a small scene seen from the
// game's camera. Written only with --preview; the game never reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tree.h"

class Preview : public TreeObserver {
  public:
    void onText(const std::string& path, const std::string& text) override;
    void onImage(const std::string& path, const Image& img) override;
    void onMesh(const std::string& path, const Geometry& shape) override;
    void onModel(const std::string& path, const MdlModel& model) override;

    // textures.png (and more sheets), meshes.png, models.png, scene.png.
    void write(const std::string& folder) const;

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, Image> images_;
    std::vector<std::pair<std::string, Geometry>> meshes_;
    std::vector<std::pair<std::string, MdlModel>> models_;
};
