/*
 * Keeps loaded images by name and tracks the stage 0 binding. A load runs find, then a file
 * loader, then append, which grows entries_ and slots_ together, so a position from find is also a
 * slot number for texture(). The bind functions and releaseTexture share currentTexture, which
 * holds no reference of its own.
 */
#include "gfx/texture_cache.h"

#include "base/media.h"
#include "platform/os/files.h"

constinit TextureCache interfaceTextureCache;
constinit TextureCache spriteTextureCache;
constinit TextureCache quadTextureCache;
constinit TextureCache modelTextureCache;
constinit IDirect3DBaseTexture8* currentTexture = nullptr;

void emptyTextureCaches() {
    for (TextureCache* cache :
         {&modelTextureCache, &quadTextureCache, &spriteTextureCache, &interfaceTextureCache})
        cache->clear();
    // clear() resets currentTexture only when it was an image of these caches; this also drops one
    // that came from elsewhere.
    forgetCurrentTexture();
}

void forgetCurrentTexture() {
    currentTexture = nullptr;
}

int TextureCache::find(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    // One past the last slot, so an unknown name passed on to texture() gives null.
    return count();
}

void TextureCache::append(const std::string& name, IDirect3DTexture8* texture) {
    // count() is read before the entry is added: with two entries present the new index is 2, its
    // own position.
    entries_.push_back({name, count()});
    slots_.push_back(texture);
}

void TextureCache::load(IDirect3DDevice8* device, const std::string& name) {
    if (find(name) < count()) return;
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(loadTextureFile(device, name, &texture, D3DFMT_UNKNOWN))) texture = nullptr;
    append(name, texture);
}

namespace {

IDirect3DTexture8* createWithFormat(const std::string& path, IDirect3DDevice8* device,
                                    UINT mipLevels, D3DFORMAT format) {
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            mipLevels, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        texture = nullptr;
    return texture;
}

} // namespace

void TextureCache::loadWithFormat(const std::string& name, IDirect3DDevice8* device, UINT mipLevels,
                                  D3DFORMAT format) {
    // Only the name decides: an image cached earlier keeps its mip levels and format, whatever
    // this call asks for.
    if (find(name) < count()) return;
    append(name, createWithFormat(name, device, mipLevels, format));
}

void TextureCache::load(IDirect3DDevice8* device, const std::string& folder,
                        const std::string& name) {
    if (find(name) < count()) return;
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(loadFolderTextureFile(device, folder, name, &texture))) texture = nullptr;
    append(name, texture);
}

void TextureCache::loadWithFormat(const std::string& folder, const std::string& name,
                                  IDirect3DDevice8* device, UINT mipLevels, D3DFORMAT format) {
    if (find(name) < count()) return;
    IDirect3DTexture8* texture = nullptr;
    if (os::isSafeRelativePath(name))
        texture = createWithFormat(os::joinPath(folder, name), device, mipLevels, format);
    append(name, texture);
}

IDirect3DTexture8* TextureCache::texture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[slot];
}

void TextureCache::clear() {
    // Taken by reference so that releaseTexture nulls the slot itself; slots left empty by failed
    // loads are skipped there.
    for (IDirect3DTexture8*& t : slots_)
        releaseTexture(t);
    slots_.clear();
    entries_.clear();
}

HRESULT loadFolderTextureFile(IDirect3DDevice8* device, const std::string& folder,
                              const std::string& name, IDirect3DTexture8** texture) {
    // Checked before either path is built, because the media folder path below uses the same name.
    if (!os::isSafeRelativePath(name)) return E_FAIL;
    std::string path = os::joinPath(folder, name);
    std::string media = mediaFolder();
    // The given folder wins when both files exist.
    if (!os::fileExists(path) && !media.empty() && os::fileExists(media + name))
        path = media + name;
    return loadTextureFile(device, path, texture, D3DFMT_UNKNOWN);
}

void releaseTexture(IDirect3DTexture8*& texture) {
    if (!texture) return;
    if (currentTexture == texture) currentTexture = nullptr;
    texture->Release();
    texture = nullptr;
}

void bindCurrentTexture(IDirect3DDevice8* device, IDirect3DBaseTexture8* texture) {
    // Relies on stage 0 being bound through these two functions: a direct SetTexture elsewhere
    // would leave the record stale and a needed bind would be skipped.
    if (texture == currentTexture) return;
    device->SetTexture(0, texture);
    currentTexture = texture;
}

// Unlike bindCurrentTexture, this reaches the device even when the record already matches, for
// example null after forgetCurrentTexture.
void bindTextureAlways(IDirect3DDevice8* device, IDirect3DBaseTexture8* texture) {
    device->SetTexture(0, texture);
    currentTexture = texture;
}
