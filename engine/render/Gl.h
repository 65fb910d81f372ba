#pragma once
// One place that pulls in OpenGL ES 2 (desktop Mesa and the browser's WebGL 1 share these headers).
#include <GLES2/gl2.h>
