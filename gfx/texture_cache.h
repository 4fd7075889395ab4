// Images loaded once per file name into the slots of a cache, and the record
// of what is bound to texture stage 0.
#pragma once

#include <string>
#include <vector>

#include "platform/gpu/d3dx8.h"

struct TextureCacheEntry {
    std::string name; // exactly as the caller passed it
    int32_t index;    // the slot that holds the image
};

// Entries in load order; entry i's image is in slot i. The slots grow as
// images are added; a failed load keeps its entry with an empty slot, so the
// name is not tried again until the cache is emptied.
class TextureCache {
  public:
    // Position of the first entry with exactly this name (case-sensitive),
    // else the number of entries.
    int find(const std::string& name) const;
    // Loads into the next slot unless the name is cached: the file as named,
    // else in the media folder; full mip chain, the file's own format.
    void load(IDirect3DDevice8* device, const std::string& name);
    // The same, by the name relative to the current folder only, with the
    // given mip levels and format.
    void loadWithFormat(const std::string& name, IDirect3DDevice8* device, UINT mipLevels,
                        D3DFORMAT format);
    // The same two for a file in a folder: the entry keeps the bare name, so
    // one name loaded from two folders is one image. A name that is absolute
    // or climbs out with ".." is refused: its entry has no image.
    void load(IDirect3DDevice8* device, const std::string& folder, const std::string& name);
    void loadWithFormat(const std::string& folder, const std::string& name,
                        IDirect3DDevice8* device, UINT mipLevels, D3DFORMAT format);
    // The image in a slot; null for an empty or unknown slot.
    IDirect3DTexture8* texture(int slot) const;
    int count() const { return static_cast<int>(entries_.size()); }
    // Releases every image and forgets every entry.
    void clear();

  private:
    void append(const std::string& name, IDirect3DTexture8* texture);

    std::vector<TextureCacheEntry> entries_;
    std::vector<IDirect3DTexture8*> slots_;
};

extern TextureCache interfaceTextureCache; // interface files and the pointer, folder "int"
extern TextureCache spriteTextureCache;    // effect images and billboards, folder "textures"
extern TextureCache quadTextureCache;      // screen quads, folder "textures"
extern TextureCache modelTextureCache;     // model skins, folder "model"

// The texture last bound to stage 0 by a user that keeps it.
extern IDirect3DBaseTexture8* currentTexture;

// loadTextureFile of a file in a folder, else of that name in the media
// folder; an absolute name or one with ".." fails without opening anything.
HRESULT loadFolderTextureFile(IDirect3DDevice8* device, const std::string& folder,
                              const std::string& name, IDirect3DTexture8** texture);

// Releases a texture and clears the pointer; currentTexture forgets it, so a
// later texture at the same address is never taken as already bound.
void releaseTexture(IDirect3DTexture8*& texture);

// Every texture of the four caches released and every entry forgotten, and
// currentTexture forgotten: the caches' step of the application's restore,
// destroy and full reload; owners then load their images again by name.
void emptyTextureCaches();
// currentTexture = none. The application calls it after every device Reset
// (the device has unbound every texture) and at the end of a restore and of a
// full reload.
void forgetCurrentTexture();

// Binds on stage 0 only when the texture differs from currentTexture, then records it.
void bindCurrentTexture(IDirect3DDevice8* device, IDirect3DBaseTexture8* texture);
// Binds on stage 0 unconditionally and records it.
void bindTextureAlways(IDirect3DDevice8* device, IDirect3DBaseTexture8* texture);
