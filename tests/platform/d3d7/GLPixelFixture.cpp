/*
 * Builds an offscreen Direct3D 7 device on the GL driver for pixel tests and reads its back buffer
 * back as 0xAARRGGBB values. CreateDevice makes the driver, DirectDraw, Direct3D, a
 * kGLTestSize-square back buffer with an attached depth surface, then the device; SetUp calls it
 * with XRGB8888. TearDown releases textures, device, surfaces and interfaces, then deletes the
 * driver, and CreateDevice calls it first so a test can swap formats. Textures from MakeTexture
 * stay in m_kTextures until TearDown.
 */
#include "tests/platform/d3d7/GLPixelFixture.h"

#include <cstdlib>
#include <cstring>

#include "platform/d3d7/GLContext.h"

DDSURFACEDESC2 GLSurfaceDesc(uint32_t uiCaps, GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight) {
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = uiWidth;
    desc.dwHeight = uiHeight;
    desc.ddsCaps.dwCaps = uiCaps;
    desc.ddpfPixelFormat = GLFormatToDD(eFormat);
    return desc;
}

// Checks only the low three bytes (blue, green, red), stopping at the first that differs by more
// than iTolerance; the top byte is never read. Example: 0xA06020 against 0xA3601E differs by 3 and
// 2, so it passes at the default 3.
bool GLColorNear(uint32_t uiActual, uint32_t uiExpected, int iTolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int actual = static_cast<int>((uiActual >> shift) & 0xFF);
        const int expected = static_cast<int>((uiExpected >> shift) & 0xFF);
        if (std::abs(actual - expected) > iTolerance)
            return false;
    }
    return true;
}

void GLPixelFixture::SetUp() {
    CreateDevice(GLFormat::XRGB8888);
}

void GLPixelFixture::CreateDevice(GLFormat eBackBufferFormat, uint32_t uiTextureBudget) {
    // Dropping any earlier device first lets a test call this again with another format after
    // SetUp.
    TearDown();
    m_pkDriver = new GLDriver(nullptr, uiTextureBudget);
    // ASSERT returns from this void function on failure, so later members stay unset; the driver's
    // last error is printed to explain why.
    ASSERT_EQ(m_pkDriver->DirectDrawCreateEx(nullptr, &m_pkDirectDraw), DD_OK) << GLContext::GetLastError();
    ASSERT_EQ(m_pkDirectDraw->QueryInterface(&m_pkDirect3D), DD_OK);

    DDSURFACEDESC2 desc = GLSurfaceDesc(DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY,
                                        eBackBufferFormat, kGLTestSize, kGLTestSize);
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&desc, &m_pkBackBuffer, nullptr), DD_OK);

    DDSURFACEDESC2 depth =
        GLSurfaceDesc(DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY, GLFormat::Depth24Stencil8, kGLTestSize, kGLTestSize);
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&depth, &m_pkZBuffer, nullptr), DD_OK);
    // The depth surface is attached before the device is made from the back buffer.
    ASSERT_EQ(m_pkBackBuffer->AddAttachedSurface(m_pkZBuffer), DD_OK);

    ASSERT_EQ(m_pkDirect3D->CreateDevice(IID_IDirect3DTnLHalDevice, m_pkBackBuffer, &m_pkDevice), D3D_OK);
    // Fixture defaults: lighting off until a test turns it on, and no culling, so quad winding
    // never hides a triangle.
    m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    SetPerspective();
}

void GLPixelFixture::TearDown() {
    // Textures and the device go first, then surfaces and interfaces, and the driver that made
    // them last.
    for (IDirectDrawSurface7* texture : m_kTextures)
        texture->Release();
    m_kTextures.clear();
    D3D7SafeRelease(m_pkDevice);
    D3D7SafeRelease(m_pkZBuffer);
    D3D7SafeRelease(m_pkBackBuffer);
    D3D7SafeRelease(m_pkDirect3D);
    D3D7SafeRelease(m_pkDirectDraw);
    delete m_pkDriver;
    m_pkDriver = nullptr;
}

IDirectDrawSurface7* GLPixelFixture::MakeTexture(GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight,
                                                 const void* pPixels) {
    DDSURFACEDESC2 desc = GLSurfaceDesc(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, eFormat, uiWidth, uiHeight);
    IDirectDrawSurface7* texture = nullptr;
    // EXPECT rather than ASSERT because this function returns a value; a failed create returns
    // null.
    EXPECT_EQ(m_pkDirectDraw->CreateSurface(&desc, &texture, nullptr), DD_OK);
    if (!texture)
        return nullptr;
    if (pPixels) {
        DDSURFACEDESC2 locked;
        locked.dwSize = sizeof locked;
        EXPECT_EQ(texture->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        // Copies GLFormatLevelSize bytes to the start of the lock without using lPitch, so pPixels
        // must be tightly packed rows.
        std::memcpy(locked.lpSurface, pPixels, GLFormatLevelSize(eFormat, uiWidth, uiHeight));
        texture->Unlock(nullptr);
    }
    // Kept for TearDown to release; callers do not release it.
    m_kTextures.push_back(texture);
    return texture;
}

IDirectDrawSurface7* GLPixelFixture::MakeARGBTexture(uint32_t uiWidth, uint32_t uiHeight,
                                                     const std::vector<uint32_t>& kPixels) {
    return MakeTexture(GLFormat::ARGB8888, uiWidth, uiHeight, kPixels.data());
}

void GLPixelFixture::DrawQuad(float fLeft, float fTop, float fRight, float fBottom, float fZ, uint32_t uiColor) {
    // Positions are scaled by fZ so the projection's divide by z lands corners on the given device
    // coordinates: left -1 at z 2 gives x -2, and -2 / 2 = -1.
    const GLTestVertex vertices[4] = {
        {fLeft * fZ, fTop * fZ, fZ, uiColor, 0.0f, 0.0f},
        {fRight * fZ, fTop * fZ, fZ, uiColor, 1.0f, 0.0f},
        {fLeft * fZ, fBottom * fZ, fZ, uiColor, 0.0f, 1.0f},
        {fRight * fZ, fBottom * fZ, fZ, uiColor, 1.0f, 1.0f},
    };
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestVertexFormat, vertices, 4, 0), D3D_OK);
}

void GLPixelFixture::SetPerspective(bool bMirrored) {
    const float nearPlane = 1.0f;
    const float farPlane = 100.0f;
    D3DMATRIX projection;
    projection.m[0][0] = bMirrored ? -1.0f : 1.0f;
    projection.m[1][1] = 1.0f;
    // With m[2][3] copying z into w, depth maps z = 1 to 0 and z = 100 to (10000/99 - 100/99) /
    // 100 = 1.
    projection.m[2][2] = farPlane / (farPlane - nearPlane);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -farPlane * nearPlane / (farPlane - nearPlane);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
}

void GLPixelFixture::SetStage(uint32_t uiStage, D3DTEXTUREOP eColorOp, uint32_t uiArg1, uint32_t uiArg2,
                              D3DTEXTUREOP eAlphaOp, uint32_t uiAlphaArg1, uint32_t uiAlphaArg2) {
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLOROP, eColorOp);
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG1, uiArg1);
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG2, uiArg2);
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAOP, eAlphaOp);
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAARG1, uiAlphaArg1);
    m_pkDevice->SetTextureStageState(uiStage, D3DTSS_ALPHAARG2, uiAlphaArg2);
}

void GLPixelFixture::SetFloatState(D3DRENDERSTATETYPE eState, float fValue) {
    uint32_t bits = 0;
    // Render states carry floats as their raw bits, so 1.0f is sent as 0x3F800000 rather than
    // converted to 1.
    std::memcpy(&bits, &fValue, sizeof bits);
    m_pkDevice->SetRenderState(eState, bits);
}

std::vector<uint32_t> GLPixelFixture::Picture() {
    std::vector<uint32_t> pixels(kGLTestSize * kGLTestSize, 0);
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof desc;
    // On a failed lock the failure is recorded and an all-zero picture returned, so Pixel can
    // still index it.
    if (m_pkBackBuffer->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) {
        ADD_FAILURE() << "back buffer lock failed";
        return pixels;
    }
    // The format comes from the lock, so XRGB8888 and RGB565 back buffers both decode; rows step
    // by lPitch, which may exceed the width in bytes.
    const GLFormat format = GLFormatFromDD(desc.ddpfPixelFormat);
    const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
    const uint32_t pixelBytes = GLFormatBitsPerPixel(format) / 8;
    for (uint32_t y = 0; y < kGLTestSize; ++y)
        for (uint32_t x = 0; x < kGLTestSize; ++x)
            pixels[y * kGLTestSize + x] =
                GLFormatReadPixel(format, bytes + y * static_cast<uint32_t>(desc.lPitch) + x * pixelBytes, nullptr);
    m_pkBackBuffer->Unlock(nullptr);
    return pixels;
}

uint32_t GLPixelFixture::Pixel(uint32_t x, uint32_t y) {
    // Reads the whole buffer on every call; x and y must be below kGLTestSize.
    return Picture()[y * kGLTestSize + x];
}
