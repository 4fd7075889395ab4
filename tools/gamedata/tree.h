// The data tree being written: files under one root folder, folders made as
// needed, each file written to a temporary name and renamed into place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "geometry.h"
#include "image_files.h"
#include "mdl_file.h"

// Told of every image, mesh and model as it is written (for the previews).
class TreeObserver {
  public:
    virtual ~TreeObserver() = default;
    virtual void onText(const std::string& path, const std::string& text) = 0;
    virtual void onImage(const std::string& path, const Image& img) = 0;
    virtual void onMesh(const std::string& path, const Geometry& shape) = 0;
    virtual void onModel(const std::string& path, const MdlModel& model) = 0;
};

class DataTree {
  public:
    explicit DataTree(std::filesystem::path root);

    void write(const std::string& relativePath, const Bytes& data);
    void writeText(const std::string& relativePath, const std::string& text);
    // Encoder chosen by the extension: .tga (32 bit unless tgaBits says 24),
    // .bmp, .png (with alpha) or .jpg.
    void writeImage(const std::string& relativePath, const Image& img, int tgaBits = 32);
    // A text .x mesh.
    void writeMesh(const std::string& relativePath, const Geometry& shape);
    // A model into `folder`, with its texture and sequence-group files.
    void writeModel(const std::string& folder, const MdlModel& model);

    void setObserver(TreeObserver* observer) { observer_ = observer; }

    const std::filesystem::path& root() const { return root_; }
    // Every path written, in order.
    const std::vector<std::string>& written() const { return written_; }

  private:
    std::filesystem::path root_;
    std::vector<std::string> written_;
    TreeObserver* observer_ = nullptr;
};
