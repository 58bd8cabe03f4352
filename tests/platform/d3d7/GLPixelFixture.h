#pragma once
// A 64 x 64 OpenGL device drawn offscreen, with helpers to make textures, draw quads and read
// pixels back through the back buffer's Lock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d7/GLDriver.h"
#include "platform/d3d7/GLPixelFormat.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

constexpr uint32_t kGLTestSize = 64;

// Transformed vertex with a colour and one texture set.
struct GLTestVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kGLTestVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Lit vertex: position and normal.
struct GLTestLitVertex {
    float x, y, z;
    float nx, ny, nz;
};
constexpr uint32_t kGLTestLitFormat = D3DFVF_XYZ | D3DFVF_NORMAL;

// Pre-transformed vertex in pixels.
struct GLTestScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kGLTestScreenFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A surface description with caps, size and pixel format.
DDSURFACEDESC2 GLSurfaceDesc(uint32_t uiCaps, GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight);

// Whether two 0x..RRGGBB colours agree within a few levels per channel (alpha is ignored).
bool GLColorNear(uint32_t uiActual, uint32_t uiExpected, int iTolerance = 3);

class GLPixelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the back buffer (and its device) in a format of its own: XRGB8888 or RGB565.
    void CreateDevice(GLFormat eBackBufferFormat, uint32_t uiTextureBudget = GLDriver::kDefaultTextureBudget);

    // A device texture of the format, filled from rows of raw pixels (null leaves it zero).
    IDirectDrawSurface7* MakeTexture(GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight, const void* pPixels);
    // A 32-bit texture from 0xAARRGGBB pixels, rows from the top.
    IDirectDrawSurface7* MakeARGBTexture(uint32_t uiWidth, uint32_t uiHeight, const std::vector<uint32_t>& kPixels);

    // A quad at camera depth z covering the rectangle of normalised device coordinates (left,
    // top, right, bottom), clockwise on screen, texture coordinates 0..1 from the top left.
    void DrawQuad(float fLeft, float fTop, float fRight, float fBottom, float fZ, uint32_t uiColor);
    // The 90-degree projection: a point (x, y, z) lands at device coordinates (x / z, y / z).
    void SetPerspective(bool bMirrored = false);
    void SetStage(uint32_t uiStage, D3DTEXTUREOP eColorOp, uint32_t uiArg1, uint32_t uiArg2,
                  D3DTEXTUREOP eAlphaOp, uint32_t uiAlphaArg1, uint32_t uiAlphaArg2);

    // Float render states (fog start and end) travel as their bits.
    void SetFloatState(D3DRENDERSTATETYPE eState, float fValue);

    // The back buffer's pixel as 0xAARRGGBB through a read-only Lock.
    uint32_t Pixel(uint32_t x, uint32_t y);
    std::vector<uint32_t> Picture();

    GLDriver* m_pkDriver = nullptr;
    IDirectDraw7* m_pkDirectDraw = nullptr;
    IDirect3D7* m_pkDirect3D = nullptr;
    IDirectDrawSurface7* m_pkBackBuffer = nullptr;
    IDirectDrawSurface7* m_pkZBuffer = nullptr;
    IDirect3DDevice7* m_pkDevice = nullptr;
    std::vector<IDirectDrawSurface7*> m_kTextures;
};
