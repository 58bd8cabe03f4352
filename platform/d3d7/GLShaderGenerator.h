#pragma once
// Writes the GLSL pair that reproduces Direct3D's fixed-function pipeline for one shader key:
// transform (or pre-transformed screen positions), lighting, texture coordinate generation and
// transforms, the texture stage cascade, specular add, fog and alpha test.
#include <string>

#include "platform/d3d7/GLShaderKey.h"

// Vertex attribute locations shared by the generator and the device's vertex set-up.
namespace GLAttribute {
constexpr unsigned Position = 0;
constexpr unsigned Normal = 1;
constexpr unsigned Diffuse = 2;
constexpr unsigned Specular = 3;
constexpr unsigned TexCoord0 = 4;
}  // namespace GLAttribute

constexpr int GLMaxLights = 8;

// Direct3D samples pixels at integer coordinates, OpenGL half a pixel further on. Shifting the
// picture by a little less than half a pixel also turns edges that pass exactly through pixel
// centres the way Direct3D's top-left rule does (such edges are the rule with Direct3D's
// half-pixel conventions), whatever tie rule the OpenGL rasteriser follows. The shift is one step
// of the rasteriser's 8-bit sub-pixel grid, so texels move by no more than a level.
constexpr float GLPixelShift = 0.5f - 1.0f / 256.0f;
constexpr int GLMaxStages = 8;

struct GLShaderSource {
    std::string vertex;
    std::string fragment;
};

GLShaderSource GenerateGLShaders(const GLShaderKey& key);
