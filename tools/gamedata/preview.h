// Pictures of the data tree for people: contact sheets of the images, the
// font and the head-up display laid out as the game lays them out, and
// software renders of every mesh and model from the side and from above.
// Written only with --preview; the game never reads them.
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

    // textures1.png and on, font.png, hud.png, meshes.png, models.png,
    // interface.png and menus.png.
    void write(const std::string& folder) const;

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, Image> images_;
    std::vector<std::pair<std::string, Geometry>> meshes_;
    std::vector<std::pair<std::string, MdlModel>> models_;
};
