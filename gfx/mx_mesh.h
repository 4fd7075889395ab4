// A static mesh whose texture is animated like a flip-book: a list of images
// shown one after another at a fixed frame time, looping. Its files lie in
// folder "mx": "<name>_tex.mx", "<name>_info.mx", and the mesh in "mx/xfiles".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "gfx/mesh.h"

class TokenReader;

class MxMesh {
  public:
    virtual ~MxMesh();

    virtual void load(const std::string& baseName);
    virtual void reset();
    // After a device reset: the mesh and the images again.
    virtual void restore();
    virtual void advance(float dt);
    virtual void render(IDirect3DDevice8* device);
    virtual void release();

    ObjectFrame frame; // copied into the inner mesh at every advance
    uint8_t visible = 0;
    uint8_t shown = 0;
    std::string name;
    std::string meshName;
    int32_t blendMode = 0; // 0 opaque, 1 alpha-blended, 2 alpha-tested
    float time = 0;        // seconds into the loop
    float period = 0;      // images x frameTime
    float frameTime = 0;
    int32_t currentImage = 0;
    std::unique_ptr<Mesh> mesh;
    std::vector<std::string> imageNames;
    std::vector<IDirect3DTexture8*> images; // null where an image did not load

  private:
    void loadMeshAndImages(IDirect3DDevice8* device);
};

// Every word of the texture list, in order.
std::vector<std::string> readFlipBookImageNames(TokenReader& reader);
// Label, blend mode, label, frame time. A value that is missing or is not a
// number keeps what was there; a frame time that is not above 0 is refused.
void readFlipBookInfo(TokenReader& reader, int32_t& blendMode, float& frameTime);
// One step of the loop: the time wraps after period + frameTime; the image is
// trunc(time / period x (images - 1)), 0 while there is nothing to divide.
int32_t advanceFlipBook(float& time, float dt, float period, float frameTime, size_t imageCount);
