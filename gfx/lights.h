// The Direct3D lights of the 3D world: a list whose position i is device
// light i, filled from the light file at every device restore.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/gpu/d3d8.h"

class TokenReader;

struct DynamicLight {
    D3DLIGHT8 light{};
    Timer timers[10];
    BYTE alive = 1; // 0: removed at the next updateAll
    BYTE dirty = 0; // 1: sent to the device again at the next updateAll
    void (*callback)(float dt, DynamicLight& light) = nullptr;

    // Advances the timers, then calls the callback.
    void update(float dt);
};

class DynamicLightList {
  public:
    // Appends a copy and enables it on the device at its index.
    void add(const D3DLIGHT8& parameters);
    void updateAll(float dt);
    // Disables every light on the device and forgets it.
    void clear();
    size_t size() const { return lights_.size(); }
    const DynamicLight& operator[](size_t i) const { return *lights_[i]; }
    DynamicLight& operator[](size_t i) { return *lights_[i]; }

  private:
    std::vector<std::unique_ptr<DynamicLight>> lights_;
};

extern DynamicLightList sceneLights;

// The contents of a light file: the ambient colour and one light per record.
struct LightFile {
    DWORD ambient = 0;
    std::vector<D3DLIGHT8> lights;
};

// Reads the ambient colour and every whole record; reading stops at the
// first token that is not a value, and a record cut short adds no light.
LightFile readLightFile(TokenReader& reader);

// Refills sceneLights from the file and sets the ambient colour. A missing
// file ends the process with exit code 1.
void loadLightsFile(const std::string& fileName);
