// Textures, vertex and index buffers, and the back buffer's surface record.
#include <algorithm>

#include "platform/gpu/device_internal.h"

namespace gpu {

namespace {

// The last three describe-the-data arguments of glTexImage2D: internal is how GL stores the
// texels, while format and type say how the bytes in memory are laid out.
struct GlFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

GlFormat glFormat(D3DFORMAT format) {
    switch (format) {
    // The packed reversed type with BGRA reads each 32-bit word as ARGB from the top bits down.
    // Storing it as RGB8 drops the unused top byte, so sampling gives alpha one.
    case D3DFMT_X8R8G8B8:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case D3DFMT_R5G6B5:
        // Kept in 32 bits (alpha one), which a software renderer samples
        // faster than 16.
        return {GL_RGBA8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_X1R5G5B5:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A1R5G5B5:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case D3DFMT_A8:
        return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
    case D3DFMT_L8:
        return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    // Anything else is read as 32-bit ARGB words, so a format that lands here must have four-byte
    // texels or the upload would run past the level's data.
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    }
}

} // namespace

// Zero levels asks for the whole chain, and a larger count than the chain has stops at 1 x 1 too.
// A texture of 8 x 2 gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1, because a side never falls below one.
Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : device_(device), format_(storedTextureFormat(format)), usage_(usage), pool_(pool) {
    UINT bytes = texelBytes(format_);
    for (UINT i = 0; levels == 0 || i < levels; ++i) {
        levels_.push_back({width, height, std::vector<uint8_t>(size_t(width) * height * bytes)});
        if (width == 1 && height == 1) break;
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    locked_.assign(levels_.size(), false);
}

Texture::~Texture() {
    // Must come before detach, which clears device_.
    if (device_) device_->forgetTexture(this);
    detach();
}

// Deletes the GL name while its context is current, then cuts the tie to the device. Texels stay
// and can still be locked, but bind fails from then on; a second call does nothing.
void Texture::detach() {
    if (device_ && name_) {
        device_->makeCurrent();
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
    device_ = nullptr;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
    const Level& l = levels_[level];
    *desc = {format_,
             D3DRTYPE_SURFACE,
             usage_,
             pool_,
             static_cast<UINT>(l.texels.size()),
             D3DMULTISAMPLE_NONE,
             l.width,
             l.height};
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    // A level can be locked once at a time; another lock fails until UnlockRect.
    if (level >= levels_.size() || !locked || locked_[level]) return D3DERR_INVALIDCALL;
    Level& l = levels_[level];
    UINT bytes = texelBytes(format_);
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive, so they may equal the level's size; empty and reversed
        // rectangles are refused.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || rect->right > long(l.width) ||
            rect->bottom > long(l.height))
            return D3DERR_INVALIDCALL;
        // With a width of 64 and 2-byte texels, left 4 and top 2 give (2 * 64 + 4) * 2 = 264. The
        // pitch remains that of the full row, 128.
        offset = (size_t(rect->top) * l.width + size_t(rect->left)) * bytes;
    }
    locked->Pitch = static_cast<int>(l.width * bytes);
    locked->pBits = l.texels.data() + offset;
    locked_[level] = true;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size() || !locked_[level]) return D3DERR_INVALIDCALL;
    locked_[level] = false;
    // Only marked here; the next bind sends the texels, so several unlocks cost one upload of all
    // levels.
    dirty_ = true;
    return D3D_OK;
}

void Texture::upload() {
    static uint64_t uploads = 0;
    contents_ = ++uploads;
    GlFormat f = glFormat(format_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels_.size()) - 1);
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        glTexImage2D(GL_TEXTURE_2D, GLint(i), f.internal, GLsizei(l.width), GLsizei(l.height), 0,
                     f.format, f.type, l.texels.data());
    }
    dirty_ = false;
}

// Creates the GL name on first use and binds to whichever texture unit is active; the device's
// context must be current.
bool Texture::bind() {
    if (!device_) return false;
    if (!name_) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (dirty_) upload();
    return true;
}

// Filters and wraps belong to the texture object, so the last values set are remembered and only
// changes reach GL. The texture has to be bound first.
void Texture::setSampler(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    const GLint wanted[4] = {minFilter, magFilter, wrapS, wrapT};
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                             GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i)
        if (sampler_[i] != wanted[i]) {
            glTexParameteri(GL_TEXTURE_2D, names[i], wanted[i]);
            sampler_[i] = wanted[i];
        }
}

// Size zero means the rest of the buffer: offset 40 in 100 bytes gives 60. An offset of 120 also
// leaves size zero, and the bounds check then refuses it.
static HRESULT lockRange(std::vector<BYTE>& data, UINT offset, UINT size, BYTE** out) {
    if (!out) return D3DERR_INVALIDCALL;
    if (size == 0) size = offset <= data.size() ? UINT(data.size()) - offset : 0;
    if (size_t(offset) + size > data.size()) return D3DERR_INVALIDCALL;
    *out = data.data() + offset;
    return D3D_OK;
}

// The pointer leads straight into data and no lock is recorded, so Unlock has nothing to do.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** out, DWORD) {
    return lockRange(data, offset, size, out);
}

HRESULT VertexBuffer::Unlock() {
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage_, pool_, UINT(data.size()), fvf_};
    return D3D_OK;
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, BYTE** out, DWORD) {
    return lockRange(data, offset, size, out);
}

// Hands out a copy of the stored record; the surface has no texels here to measure.
HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

} // namespace gpu
