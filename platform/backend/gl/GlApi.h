// The one place that includes the GL headers: OpenGL 3.3 core on the desktop (entry points
// from libOpenGL), OpenGL ES 3.0 / WebGL 2 under emscripten. Code in this folder keeps to
// what both share.
#pragma once
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
