#include "gfx/lights.h"

#include "base/app_context.h"
#include "base/fatal_exit.h"
#include "base/scene.h"
#include "gfx/token_reader.h"
#include "platform/os/files.h"

constinit DynamicLightList sceneLights;

namespace {

// A value of 9999 in the light file keeps the default.
constexpr float KEEP_DEFAULT = 9999.0f;

void replaceUnlessKept(float& field, float value) {
    if (value != KEEP_DEFAULT) field = value;
}

// A label word and then `count` floats.
bool readFloats(TokenReader& reader, float* values, int count) {
    // The label is consumed but its text is not compared, so the order of the fields alone decides
    // what a value means. On failure the values already read stay written.
    std::string label;
    if (!reader.readWord(label)) return false;
    for (int i = 0; i < count; ++i)
        if (!reader.readFloat(values[i])) return false;
    return true;
}

bool readLightRecord(TokenReader& reader, D3DLIGHT8& out) {
    std::string label;
    int32_t type = 0;
    float diffuse[4], specular[4], ambient[4], position[3], direction[3];
    float range, falloff, attenuation[3], theta, phi;
    if (!reader.readWord(label) || !reader.readInt(type)) return false;
    if (!readFloats(reader, diffuse, 4) || !readFloats(reader, specular, 4) ||
        !readFloats(reader, ambient, 4) || !readFloats(reader, position, 3) ||
        !readFloats(reader, direction, 3) || !readFloats(reader, &range, 1) ||
        !readFloats(reader, &falloff, 1) || !readFloats(reader, &attenuation[0], 1) ||
        !readFloats(reader, &attenuation[1], 1) || !readFloats(reader, &attenuation[2], 1) ||
        !readFloats(reader, &theta, 1) || !readFloats(reader, &phi, 1))
        return false;

    // The alphas and the falloff are read but keep their defaults.
    D3DLIGHT8 light;
    setupLight(light, static_cast<D3DLIGHTTYPE>(type), position[0], position[1], position[2]);
    replaceUnlessKept(light.Diffuse.r, diffuse[0]);
    replaceUnlessKept(light.Diffuse.g, diffuse[1]);
    replaceUnlessKept(light.Diffuse.b, diffuse[2]);
    replaceUnlessKept(light.Specular.r, specular[0]);
    replaceUnlessKept(light.Specular.g, specular[1]);
    replaceUnlessKept(light.Specular.b, specular[2]);
    replaceUnlessKept(light.Ambient.r, ambient[0]);
    replaceUnlessKept(light.Ambient.g, ambient[1]);
    replaceUnlessKept(light.Ambient.b, ambient[2]);
    // The x component decides for all three, so the direction is replaced or kept as a whole.
    if (direction[0] != KEEP_DEFAULT) light.Direction = {direction[0], direction[1], direction[2]};
    replaceUnlessKept(light.Range, range);
    replaceUnlessKept(light.Attenuation0, attenuation[0]);
    replaceUnlessKept(light.Attenuation1, attenuation[1]);
    replaceUnlessKept(light.Attenuation2, attenuation[2]);
    replaceUnlessKept(light.Theta, theta);
    replaceUnlessKept(light.Phi, phi);
    // Written only after every field was read, so a record cut short leaves the caller's light as
    // it was.
    out = light;
    return true;
}

} // namespace

void DynamicLight::update(float dt) {
    for (Timer& t : timers)
        t.tick(dt);
    if (callback) callback(dt, *this);
}

void DynamicLightList::add(const D3DLIGHT8& parameters) {
    auto light = std::make_unique<DynamicLight>();
    light->light = parameters;
    DWORD index = static_cast<DWORD>(lights_.size());
    lights_.push_back(std::move(light));
    IDirect3DDevice8* device = appContext().device;
    device->SetLight(index, &parameters);
    device->LightEnable(index, TRUE);
}

void DynamicLightList::updateAll(float dt) {
    IDirect3DDevice8* device = appContext().device;
    for (auto& light : lights_)
        light->update(dt);
    for (size_t i = 0; i < lights_.size(); ++i) {
        if (!lights_[i]->dirty) continue;
        lights_[i]->dirty = 0;
        device->SetLight(static_cast<DWORD>(i), &lights_[i]->light);
    }
    for (size_t i = 0; i < lights_.size();) {
        if (lights_[i]->alive) {
            ++i;
            continue;
        }
        device->LightEnable(static_cast<DWORD>(lights_.size() - 1), FALSE);
        lights_.erase(lights_.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = 0; j < lights_.size(); ++j)
            device->SetLight(static_cast<DWORD>(j), &lights_[j]->light);
    }
}

void DynamicLightList::clear() {
    IDirect3DDevice8* device = appContext().device;
    for (size_t i = 0; i < lights_.size(); ++i)
        device->LightEnable(static_cast<DWORD>(i), FALSE);
    lights_.clear();
}

LightFile readLightFile(TokenReader& reader) {
    LightFile file;
    std::string label;
    if (!reader.readWord(label) || !reader.readUnsigned(file.ambient)) return file;
    D3DLIGHT8 light;
    while (reader.hasMore() && readLightRecord(reader, light))
        file.lights.push_back(light);
    return file;
}

void loadLightsFile(const std::string& fileName) {
    sceneLights.clear();
    TokenReader reader;
    if (!reader.open(fileName)) exitOnMissingFile(FatalNotice::Silent, fileName);
    LightFile file = readLightFile(reader);
    for (const D3DLIGHT8& light : file.lights)
        sceneLights.add(light);
    appContext().device->SetRenderState(D3DRS_AMBIENT, file.ambient);
}
