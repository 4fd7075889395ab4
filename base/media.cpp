/*
 * Resolves a texture name to a readable path, first as given and then below the media folder, and
 * creates the texture from it through D3DX.
 */
#include "base/media.h"

#include "platform/os/files.h"

bool locateMediaFile(std::string& path, const std::string& name) {
    path = name;
    if (os::fileExists(name)) return true;
    std::string folder = mediaFolder();
    if (!folder.empty() && os::fileExists(folder + name)) {
        path = folder + name;
        return true;
    }
    return false;
}

HRESULT loadTextureFile(IDirect3DDevice8* device, const std::string& name,
                        IDirect3DTexture8** texture, D3DFORMAT format) {
    std::string path;
    // The result can be ignored: when nothing is found path is still the plain name, and the
    // caller learns of the failure from the HRESULT of the create call.
    locateMediaFile(path, name);
    return D3DXCreateTextureFromFileExA(
        device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED,
        D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0,
        nullptr, nullptr, texture);
}
