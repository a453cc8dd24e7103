#pragma once

// OpenGL ES 3.0 for the renderer's own files: through epoxy on the desktop, where the
// driver's entry points are looked up at run time, and the GLES 3 headers in the browser,
// where WebGL 2 is the API.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
