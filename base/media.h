// Finding and loading texture files, with the media folder as a second place.
#pragma once

#include <string>

#include "platform/gpu/d3dx8.h"

// The media folder from the registry value "DX8SDK Samples Path" of
// "Software\Microsoft\DirectX", followed by "\Media\"; "" when it is missing.
std::string mediaFolder();
// path = name when that file can be read, else the media folder's file when
// that can be read (true); otherwise path = name and false.
bool locateMediaFile(std::string& path, const std::string& name);
// Full mip chain, managed pool, triangle filtering, no colour key.
HRESULT loadTextureFile(IDirect3DDevice8* device, const std::string& name,
                        IDirect3DTexture8** texture, D3DFORMAT format);
