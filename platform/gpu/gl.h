// OpenGL for the device's own files: the 2.1 compatibility profile plus the
// framebuffer, shader and vertex-array entry points Mesa exports.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

// The back buffer's colour, when it is a texture: no destination alpha.
constexpr GLint BACK_BUFFER_FORMAT = GL_RGB8;

// A texture of one level to draw into, clamped at its edges and read with
// `filter`. The active unit keeps the texture it had bound.
inline GLuint newTargetTexture(GLint internalFormat, GLenum format, GLsizei width, GLsizei height,
                               GLint filter) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return texture;
}

// A framebuffer that draws into the texture `colour`, bound as `target`.
inline GLuint newFramebuffer(GLuint colour, GLenum target = GL_FRAMEBUFFER) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(target, framebuffer);
    glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    return framebuffer;
}
