// OpenGL for the device's own files: the 2.1 compatibility profile plus the
// framebuffer, shader and vertex-array entry points Mesa exports.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
