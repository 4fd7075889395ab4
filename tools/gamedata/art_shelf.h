// The meshes and models written so far, with the textures beside them, kept
// so that later art (the menus' pictures of bonuses and monsters) is drawn
// from the very shapes and skins the game shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tree.h"

class ArtShelf : public TreeObserver {
  public:
    void onText(const std::string&, const std::string&) override {}
    void onImage(const std::string& path, const Image& img) override {
        if (path.rfind("xfiles/", 0) == 0 || path.rfind("model/", 0) == 0) images_[path] = img;
    }
    void onMesh(const std::string& path, const Geometry& shape) override { meshes_[path] = shape; }
    void onModel(const std::string& path, const MdlModel& model) override { models_[path] = model; }

    // Throw when the file was not written.
    const Image& image(const std::string& path) const;
    const Geometry& mesh(const std::string& path) const;
    const MdlModel& model(const std::string& path) const;
    // The texture of each material, from the mesh's folder (null where there is none).
    std::vector<const Image*> meshTextures(const std::string& path) const;
    // The skin of each skin reference in the given family.
    std::vector<const Image*> modelSkins(const std::string& path, int family) const;

  private:
    std::map<std::string, Image> images_;
    std::map<std::string, Geometry> meshes_;
    std::map<std::string, MdlModel> models_;
};

// Passes everything on to two observers (either may be null).
class ObserverPair : public TreeObserver {
  public:
    ObserverPair(TreeObserver* a, TreeObserver* b) : a_(a), b_(b) {}
    void onText(const std::string& p, const std::string& t) override {
        for (TreeObserver* o : {a_, b_})
            if (o) o->onText(p, t);
    }
    void onImage(const std::string& p, const Image& i) override {
        for (TreeObserver* o : {a_, b_})
            if (o) o->onImage(p, i);
    }
    void onMesh(const std::string& p, const Geometry& g) override {
        for (TreeObserver* o : {a_, b_})
            if (o) o->onMesh(p, g);
    }
    void onModel(const std::string& p, const MdlModel& m) override {
        for (TreeObserver* o : {a_, b_})
            if (o) o->onModel(p, m);
    }

  private:
    TreeObserver *a_, *b_;
};
