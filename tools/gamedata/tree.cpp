/*
 * Encodes images, meshes and models and stores them below one root folder. The typed writers all
 * end in write, which puts the file in place and records its path, and only then do they tell the
 * observer, if one is set. A plain write reaches no observer.
 */
#include "tree.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "x_file.h"

DataTree::DataTree(std::filesystem::path root) : root_(std::move(root)) {}

// The path is recorded only after the rename, so the list holds files that are in place; a path
// written twice is listed twice. The temporary file lies in the target's folder, so the rename
// stays within it, and the inner block closes the stream first.
void DataTree::write(const std::string& relativePath, const Bytes& data) {
    std::filesystem::path target = root_ / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, target);
    written_.push_back(relativePath);
}

void DataTree::writeText(const std::string& relativePath, const std::string& text) {
    write(relativePath, Bytes(text.begin(), text.end()));
    if (observer_) observer_->onText(relativePath, text);
}

static bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a short string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void DataTree::writeImage(const std::string& relativePath, const Image& img, int tgaBits) {
    if (endsWith(relativePath, ".tga"))
        write(relativePath, encodeTga(img, tgaBits));
    else if (endsWith(relativePath, ".bmp"))
        write(relativePath, encodeBmp(img));
    else if (endsWith(relativePath, ".png"))
        write(relativePath, encodePng(img, true));
    else if (endsWith(relativePath, ".jpg"))
        write(relativePath, encodeJpeg(img, 90));
    else
        throw std::invalid_argument("no image encoder for " + relativePath);
    if (observer_) observer_->onImage(relativePath, img);
}

// The observer hears of a mesh twice: as text from writeText, then as a shape.
void DataTree::writeMesh(const std::string& relativePath, const Geometry& shape) {
    writeText(relativePath, encodeXText(shape));
    if (observer_) observer_->onMesh(relativePath, shape);
}

void DataTree::writeModel(const std::string& folder, const MdlModel& model) {
    MdlFiles files = encodeMdl(model);
    // The name must end in a four-character extension, which is cut off here: "a.mdl" gives the
    // stem "a", then "aT.mdl" for textures and "a01.mdl" for the first group.
    std::string stem = folder + "/" + model.name.substr(0, model.name.size() - 4);
    write(folder + "/" + model.name, files.main);
    if (!files.textures.empty()) write(stem + "T.mdl", files.textures);
    for (size_t g = 0; g < files.groups.size(); ++g) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02d.mdl", static_cast<int>(g + 1));
        write(stem + suffix, files.groups[g]);
    }
    if (observer_) observer_->onModel(folder + "/" + model.name, model);
}
