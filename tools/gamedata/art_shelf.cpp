/*
 * Looks up art recorded by path and pairs meshes and models with the images in their own folder. A
 * missing main file throws, which exposes a wrong order of writing, while a missing texture only
 * gives a null entry. The pointers handed out refer to the shelf's own maps, so they must not
 * outlive it.
 */
#include "art_shelf.h"

#include <stdexcept>

namespace {

// Keeps the final slash; a path without one gives an empty folder, because npos + 1 wraps to 0.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

const Image& ArtShelf::image(const std::string& path) const {
    auto it = images_.find(path);
    if (it == images_.end()) throw std::logic_error(path + " is drawn before it was written");
    return it->second;
}

const Geometry& ArtShelf::mesh(const std::string& path) const {
    auto it = meshes_.find(path);
    if (it == meshes_.end()) throw std::logic_error(path + " is drawn before it was written");
    return it->second;
}

const MdlModel& ArtShelf::model(const std::string& path) const {
    auto it = models_.find(path);
    if (it == models_.end()) throw std::logic_error(path + " is drawn before it was written");
    return it->second;
}

std::vector<const Image*> ArtShelf::meshTextures(const std::string& path) const {
    std::vector<const Image*> out;
    for (const Material& m : mesh(path).materials) {
        auto it = images_.find(folderOf(path) + m.texture);
        // A null keeps the list in step with the material indices.
        out.push_back(m.texture.empty() || it == images_.end() ? nullptr : &it->second);
    }
    return out;
}

std::vector<const Image*> ArtShelf::modelSkins(const std::string& path, int family) const {
    const MdlModel& m = model(path);
    std::vector<const Image*> out;
    // `at` throws for a family the model lacks.
    for (int texture : m.skinFamilies.at(family)) {
        auto it = images_.find(folderOf(path) + m.textures[texture].name);
        out.push_back(it == images_.end() ? nullptr : &it->second);
    }
    return out;
}
