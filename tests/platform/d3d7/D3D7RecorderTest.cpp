/*
 * Tests drive the recording DirectDraw 7 and Direct3D 7 driver through its COM-style interfaces
 * and check three things: pixels read back through D3D7RecordingSurface, the HRESULT each call
 * returns, and the text the recorder logs for a call. RecorderTest owns one D3D7Recorder and makes
 * a windowed DirectDraw object from it in SetUp. In TearDown it releases that object and expects
 * no live objects, so each test releases every interface it obtained, including those from
 * GetAttachedSurface and QueryInterface. FixedWindow answers window queries through
 * D3D7SetWindowSource, so primary-surface blits land at a chosen screen position. Adapter-table
 * edits made through GetTable reach the recorder's later calls.
 */
#include <gtest/gtest.h>

#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirect3DVertexBuffer7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawClipper.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

// A window whose client area sits at a chosen screen position.
class FixedWindow : public D3D7WindowSource {
public:
    // Any handle counts as a live window, so tests can pass a made-up HWND such as 1.
    bool IsWindow(HWND) override { return true; }
    // The client rectangle always starts at the origin and takes its size from m_iWidth and
    // m_iHeight; the handle is ignored.
    bool GetClientRect(HWND, RECT* pRect) override {
        *pRect = RECT{0, 0, m_iWidth, m_iHeight};
        return true;
    }
    // The window rectangle equals the client area placed at (m_iX, m_iY), so this window has no
    // frame or caption.
    bool GetWindowRect(HWND, RECT* pRect) override {
        *pRect = RECT{m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight};
        return true;
    }
    // Moves a client point by the window position: with m_iX = 100 and m_iY = 50, client (0, 0)
    // becomes screen (100, 50).
    bool ClientToScreen(HWND, POINT* pPoint) override {
        pPoint->x += m_iX;
        pPoint->y += m_iY;
        return true;
    }
    // Public so a test can move the window after binding it to a clipper; the default 64 x 32 size
    // matches the back buffer the primary-surface test blits.
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 64;
    int32_t m_iHeight = 32;
};

class RecorderTest : public ::testing::Test {
protected:
    // Both steps must succeed before any test body runs; DDSCL_NORMAL keeps the object windowed
    // until a test asks for another cooperative level.
    void SetUp() override {
        ASSERT_EQ(m_kRecorder.DirectDrawCreateEx(nullptr, &m_pkDirectDraw), DD_OK);
        ASSERT_EQ(m_pkDirectDraw->SetCooperativeLevel(reinterpret_cast<HWND>(1), DDSCL_NORMAL), DD_OK);
    }
    // DirectDraw is released before the window source is cleared and before the count is checked,
    // so a nonzero count points at an interface the test body did not release.
    void TearDown() override {
        D3D7SafeRelease(m_pkDirectDraw);
        D3D7SetWindowSource(nullptr);
        EXPECT_EQ(m_kRecorder.GetLiveObjectCount(), 0);
    }

    // Fills only the caps, size and pixel format of the description; the default caps ask for a
    // plain offscreen surface in system memory. Creation is checked with EXPECT rather than
    // ASSERT, so a failure marks the test failed and returns null.
    IDirectDrawSurface7* MakeSurface(uint32_t uiWidth, uint32_t uiHeight, const DDPIXELFORMAT& kFormat,
                                     uint32_t uiCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) {
        DDSURFACEDESC2 kDesc;
        kDesc.dwSize = sizeof(kDesc);
        kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        kDesc.dwWidth = uiWidth;
        kDesc.dwHeight = uiHeight;
        kDesc.ddpfPixelFormat = kFormat;
        kDesc.ddsCaps.dwCaps = uiCaps;
        IDirectDrawSurface7* pkSurface = nullptr;
        EXPECT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkSurface, nullptr), DD_OK);
        return pkSurface;
    }

    // Reaches the recorder's pixel, fill and name helpers; the downcast holds only for surfaces
    // this fixture's recorder created.
    static D3D7RecordingSurface* Rec(IDirectDrawSurface7* pkSurface) {
        return static_cast<D3D7RecordingSurface*>(pkSurface);
    }

    D3D7Recorder m_kRecorder;
    IDirectDraw7* m_pkDirectDraw = nullptr;
};

// 32-bit with the usual red, green and blue masks and no alpha mask; kRGB565 packs 5, 6 and 5 bits
// into 16.
const DDPIXELFORMAT kXRGB = D3D7AdapterTable::RGBFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
const DDPIXELFORMAT kRGB565 = D3D7AdapterTable::RGBFormat(16, 0xF800, 0x07E0, 0x001F, 0);

}  // namespace

// Red 0x00FF0000 in the XRGB source becomes 0xF800 in the RGB565 destination. The 8 x 8
// destination rectangle at (6,6) is clipped to the 10 x 10 surface, so only columns and rows 6 to
// 9 are written and (5,6) stays 0.
TEST_F(RecorderTest, BltConvertsFormatsAndClipsToBothSurfaces) {
    IDirectDrawSurface7* pkSource = MakeSurface(8, 8, kXRGB);
    IDirectDrawSurface7* pkDest = MakeSurface(10, 10, kRGB565);
    Rec(pkSource)->Fill(nullptr, 0x00FF0000);
    // Half of the destination rectangle lies outside the destination surface.
    RECT kDestRect{6, 6, 14, 14};
    ASSERT_EQ(pkDest->Blt(&kDestRect, pkSource, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(6, 6), 0xF800u);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(9, 9), 0xF800u);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(5, 6), 0u);
    // A source rectangle reaching outside the source copies only what exists.
    Rec(pkSource)->Fill(nullptr, 0x000000FF);
    // Of the source rectangle (4,4)-(12,12), only (4,4)-(8,8) exists on the 8 x 8 source. The
    // destination (0,0)-(8,8) shrinks by the same amount to (0,0)-(4,4) instead of stretching. So
    // (3,3) turns blue 0x001F, (4,4) keeps its cleared 0 and (6,6) keeps the red of the first
    // blit.
    RECT kSourceRect{4, 4, 12, 12};
    RECT kWhole{0, 0, 8, 8};
    ASSERT_EQ(pkDest->Blt(&kWhole, pkSource, &kSourceRect, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(3, 3), 0x001Fu);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(4, 4), 0u);
    EXPECT_EQ(Rec(pkDest)->ReadPixel(6, 6), 0xF800u);
    // The log holds the rectangles as the caller passed them, not as clipped, with the flags in
    // hex (DDBLT_WAIT is 0x1000000) and the missing effects structure written as null.
    EXPECT_NE(m_kRecorder.IndexOf(Rec(pkDest)->GetName() + ".Blt((0,0,8,8), " + Rec(pkSource)->GetName() +
                                  " (4,4,12,12), 0x1000000, null)"),
              -1);
    pkSource->Release();
    pkDest->Release();
}

TEST_F(RecorderTest, PrimaryBltFollowsTheClipperWindowOnTheScreen) {
    FixedWindow kWindow;
    D3D7SetWindowSource(&kWindow);
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS;
    kDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* pkPrimary = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkPrimary, nullptr), DD_OK);
    // No display mode has been set, so the primary surface takes the adapter's default width of
    // 1280.
    EXPECT_EQ(Rec(pkPrimary)->GetWidth(), 1280u);
    IDirectDrawClipper* pkClipper = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateClipper(0, &pkClipper, nullptr), DD_OK);
    // The clipper is tied to handle 1. The window is moved only after SetClipper, yet the blit
    // lands at (100, 50), so its position is read when Blt runs.
    pkClipper->SetHWnd(0, reinterpret_cast<HWND>(1));
    pkPrimary->SetClipper(pkClipper);
    IDirectDrawSurface7* pkBack = MakeSurface(64, 32, kXRGB);
    Rec(pkBack)->Fill(nullptr, 0x00FFFFFF);
    kWindow.m_iX = 100;
    kWindow.m_iY = 50;
    // Asked to cover more than the window: only the window's area changes.
    RECT kDest{90, 40, 174, 92};
    // The requested area (90,40)-(174,92) is cut to the window's client area on screen,
    // (100,50)-(164,82). So (100,50) and (163,81) turn white, while (99,50) and (164,50) keep the
    // opaque black the primary starts with. ReadColor reports alpha as 0xFF.
    ASSERT_EQ(pkPrimary->Blt(&kDest, pkBack, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Rec(pkPrimary)->ReadColor(100, 50), 0xFFFFFFFFu);
    EXPECT_EQ(Rec(pkPrimary)->ReadColor(163, 81), 0xFFFFFFFFu);
    EXPECT_EQ(Rec(pkPrimary)->ReadColor(99, 50), 0xFF000000u);
    EXPECT_EQ(Rec(pkPrimary)->ReadColor(164, 50), 0xFF000000u);
    pkClipper->Release();
    pkBack->Release();
    pkPrimary->Release();
}

TEST_F(RecorderTest, FlipChainsRotateAndRefuseMoreBackBuffersThanTheAdapterHas) {
    // The adapter is limited to one back buffer before the chain is requested, so asking for two
    // fails with DDERR_OUTOFVIDEOMEMORY and asking for one succeeds.
    m_kRecorder.GetTable().m_kAdapters[0].m_uiMaxBackBuffers = 1;
    ASSERT_EQ(m_pkDirectDraw->SetCooperativeLevel(reinterpret_cast<HWND>(1), 0x13), DD_OK);
    // The display mode decides the chain's size and depth: the front surface comes out 640 wide at
    // 16 bits.
    ASSERT_EQ(m_pkDirectDraw->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    kDesc.dwBackBufferCount = 2;
    kDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    IDirectDrawSurface7* pkFront = nullptr;
    EXPECT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkFront, nullptr), DDERR_OUTOFVIDEOMEMORY);
    kDesc.dwBackBufferCount = 1;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkFront, nullptr), DD_OK);
    EXPECT_EQ(Rec(pkFront)->GetWidth(), 640u);
    EXPECT_EQ(Rec(pkFront)->GetFormat().dwRGBBitCount, 16u);
    DDSCAPS2 kBackCaps;
    kBackCaps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* pkBack = nullptr;
    // The back buffer comes back as a reference that the test releases along with the front.
    ASSERT_EQ(pkFront->GetAttachedSurface(&kBackCaps, &pkBack), DD_OK);
    Rec(pkBack)->Fill(nullptr, 0x1234);
    // Flip swaps contents, not interfaces. Afterwards the front reads the 0x1234 written to the
    // back, and the same back pointer reads the front's former 0.
    ASSERT_EQ(pkFront->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Rec(pkFront)->ReadPixel(5, 5), 0x1234u);
    EXPECT_EQ(Rec(pkBack)->ReadPixel(5, 5), 0u);
    pkBack->Release();
    pkFront->Release();
}

TEST_F(RecorderTest, MipChainsLockByPitchOrByOneRunForBlockLevels) {
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    kDesc.dwWidth = 16;
    kDesc.dwHeight = 8;
    // DXT1 stores 8 bytes per 4 x 4 block, and its levels report a linear size instead of a pitch.
    // 16 x 8 is 4 x 2 blocks, 64 bytes; 8 x 4 is 2 x 1, 16 bytes; 4 x 2 and 2 x 1 each round up to
    // one 8-byte block.
    kDesc.dwMipMapCount = 4;
    kDesc.ddpfPixelFormat = D3D7AdapterTable::FourCCFormat(FOURCC_DXT1);
    kDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* pkLevel = nullptr;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkLevel, nullptr), DD_OK);
    const uint32_t auiExpected[][3] = {{16, 8, 64}, {8, 4, 16}, {4, 2, 8}, {2, 1, 8}};
    // Each level is released after the next is requested. Past the fourth level GetAttachedSurface
    // fails and pkLevel becomes null, which the check after the loop relies on.
    for (const auto& auiLevel : auiExpected) {
        ASSERT_NE(pkLevel, nullptr);
        DDSURFACEDESC2 kLocked;
        ASSERT_EQ(pkLevel->Lock(nullptr, &kLocked, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_EQ(kLocked.dwWidth, auiLevel[0]);
        EXPECT_EQ(kLocked.dwHeight, auiLevel[1]);
        EXPECT_TRUE(kLocked.dwFlags & DDSD_LINEARSIZE);
        EXPECT_EQ(kLocked.dwLinearSize, auiLevel[2]);
        pkLevel->Unlock(nullptr);
        DDSCAPS2 kCaps;
        kCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* pkNext = nullptr;
        const HRESULT hr = pkLevel->GetAttachedSurface(&kCaps, &pkNext);
        pkLevel->Release();
        pkLevel = hr == DD_OK ? pkNext : nullptr;
    }
    EXPECT_EQ(pkLevel, nullptr);

    IDirectDrawSurface7* pkPlain = MakeSurface(3, 2, kRGB565);
    DDSURFACEDESC2 kLocked;
    ASSERT_EQ(pkPlain->Lock(nullptr, &kLocked, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(kLocked.dwFlags & DDSD_PITCH);
    // Three 2-byte pixels need 6 bytes, but the locked row pitch is 8, so callers must step rows
    // by lPitch.
    EXPECT_EQ(kLocked.lPitch, 8);
    // A second lock of a locked surface is refused until Unlock.
    EXPECT_EQ(pkPlain->Lock(nullptr, &kLocked, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    pkPlain->Unlock(nullptr);
    pkPlain->Release();
}

TEST_F(RecorderTest, LostSurfacesRefuseWorkUntilRestoredAndRestoreCanBeMadeToFail) {
    IDirectDrawSurface7* pkSurface = MakeSurface(4, 4, kXRGB);
    // LoseSurfaces marks the surface lost; IsLost and Lock then return DDERR_SURFACELOST.
    m_kRecorder.LoseSurfaces();
    EXPECT_EQ(pkSurface->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 kLocked;
    EXPECT_EQ(pkSurface->Lock(nullptr, &kLocked, 0, nullptr), DDERR_SURFACELOST);
    // FailCall makes the next Restore return the given error. Only that one fails: the surface
    // stays lost after it, and the following Restore succeeds.
    m_kRecorder.FailCall("Restore", DDERR_GENERIC);
    EXPECT_EQ(pkSurface->Restore(), DDERR_GENERIC);
    EXPECT_EQ(pkSurface->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(pkSurface->Restore(), DD_OK);
    EXPECT_EQ(pkSurface->IsLost(), DD_OK);
    pkSurface->Release();
}

TEST_F(RecorderTest, ZBuffersAttachOnceAndDetach) {
    IDirectDrawSurface7* pkBack = MakeSurface(8, 8, kXRGB, DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface7* pkZ = MakeSurface(8, 8, D3D7AdapterTable::ZBufferFormat(24, 8),
                                           DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY);
    DDSCAPS2 kZCaps;
    kZCaps.dwCaps = DDSCAPS_ZBUFFER;
    IDirectDrawSurface7* pkFound = nullptr;
    // No Z-buffer is attached at first, so the search fails with DDERR_NOTFOUND.
    EXPECT_EQ(pkBack->GetAttachedSurface(&kZCaps, &pkFound), DDERR_NOTFOUND);
    ASSERT_EQ(pkBack->AddAttachedSurface(pkZ), DD_OK);
    // The same Z-buffer cannot be attached twice. The lookup then returns the same pointer, with a
    // reference the test releases.
    EXPECT_EQ(pkBack->AddAttachedSurface(pkZ), DDERR_SURFACEALREADYATTACHED);
    ASSERT_EQ(pkBack->GetAttachedSurface(&kZCaps, &pkFound), DD_OK);
    EXPECT_EQ(pkFound, pkZ);
    pkFound->Release();
    EXPECT_EQ(pkBack->DeleteAttachedSurface(0, pkZ), DD_OK);
    // The second detach finds nothing attached and fails.
    EXPECT_EQ(pkBack->DeleteAttachedSurface(0, pkZ), DDERR_CANNOTDETACHSURFACE);
    pkZ->Release();
    pkBack->Release();
}

TEST_F(RecorderTest, TextureMemoryIsABudget) {
    // The texture budget is 3000 bytes. A 16 x 16 XRGB texture takes 16 * 16 * 4 = 1024 bytes,
    // which leaves 1976 free.
    m_kRecorder.GetTable().m_kAdapters[0].m_uiTextureMemory = 3000;
    DDSCAPS2 kTextureCaps;
    kTextureCaps.dwCaps = DDSCAPS_TEXTURE;
    uint32_t uiTotal = 0;
    uint32_t uiFree = 0;
    IDirectDrawSurface7* pkFirst = MakeSurface(16, 16, kXRGB, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY);
    ASSERT_EQ(m_pkDirectDraw->GetAvailableVidMem(&kTextureCaps, &uiTotal, &uiFree), DD_OK);
    EXPECT_EQ(uiTotal, 3000u);
    EXPECT_EQ(uiFree, 3000u - 1024u);
    DDSCAPS2 kCaps;
    pkFirst->GetCaps(&kCaps);
    // A video-memory texture is reported as local video memory.
    EXPECT_TRUE(kCaps.dwCaps & DDSCAPS_LOCALVIDMEM);
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    kDesc.dwWidth = kDesc.dwHeight = 32;
    kDesc.ddpfPixelFormat = kXRGB;
    kDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface7* pkSecond = nullptr;
    // A 32 x 32 texture needs 32 * 32 * 4 = 4096 bytes, more than the 1976 left. After the first
    // texture is released it still exceeds the whole 3000. Raising the budget to 8192 through the
    // table lets the same description succeed.
    EXPECT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkSecond, nullptr), DDERR_OUTOFVIDEOMEMORY);
    pkFirst->Release();
    EXPECT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkSecond, nullptr), DDERR_OUTOFVIDEOMEMORY);
    m_kRecorder.GetTable().m_kAdapters[0].m_uiTextureMemory = 8192;
    ASSERT_EQ(m_pkDirectDraw->CreateSurface(&kDesc, &pkSecond, nullptr), DD_OK);
    pkSecond->Release();
}

TEST_F(RecorderTest, DeviceKeepsStatesDrawsOnlyInScenesAndClearsInsideTheViewport) {
    IDirect3D7* pkDirect3D = nullptr;
    ASSERT_EQ(m_pkDirectDraw->QueryInterface(&pkDirect3D), DD_OK);
    IDirectDrawSurface7* pkTarget = MakeSurface(20, 10, kXRGB, DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    IDirect3DDevice7* pkDevice = nullptr;
    // The render target needs DDSCAPS_3DDEVICE; Direct3D is reached by QueryInterface on
    // DirectDraw.
    ASSERT_EQ(pkDirect3D->CreateDevice(IID_IDirect3DTnLHalDevice, pkTarget, &pkDevice), DD_OK);

    pkDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_USEW);
    uint32_t uiValue = 0;
    pkDevice->GetRenderState(D3DRENDERSTATE_ZENABLE, &uiValue);
    EXPECT_EQ(uiValue, static_cast<uint32_t>(D3DZB_USEW));
    // The recorder names the first device device1 and logs the state and value as numbers:
    // D3DRENDERSTATE_ZENABLE is 7 and D3DZB_USEW is 2.
    EXPECT_NE(m_kRecorder.IndexOf("device1.SetRenderState(7, 2)"), -1);

    IDirect3DVertexBuffer7* pkBuffer = nullptr;
    D3DVERTEXBUFFERDESC kDesc{sizeof(D3DVERTEXBUFFERDESC), D3DVBCAPS_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1, 3};
    ASSERT_EQ(pkDirect3D->CreateVertexBuffer(&kDesc, &pkBuffer, 0), DD_OK);
    // Drawing is refused outside BeginScene/EndScene, and BeginScene is refused while a scene is
    // open.
    EXPECT_EQ(pkDevice->DrawPrimitiveVB(D3DPT_TRIANGLELIST, pkBuffer, 0, 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(pkDevice->BeginScene(), DD_OK);
    EXPECT_EQ(pkDevice->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(pkDevice->DrawPrimitiveVB(D3DPT_TRIANGLELIST, pkBuffer, 0, 3, 0), DD_OK);
    EXPECT_EQ(pkDevice->EndScene(), DD_OK);
    // Several scenes per frame are allowed.
    EXPECT_EQ(pkDevice->BeginScene(), DD_OK);
    EXPECT_EQ(pkDevice->EndScene(), DD_OK);

    D3DVIEWPORT7 kViewport{0, 0, 10, 10, 0.0f, 1.0f};
    pkDevice->SetViewport(&kViewport);
    D3DRECT kRect{5, 0, 20, 10};
    // The 10 x 10 viewport at the origin cuts the clear rectangle (5,0)-(20,10) to columns 5 to 9.
    // So (5,0) and (9,9) change, while (10,0) and (4,0) keep opaque black.
    ASSERT_EQ(pkDevice->Clear(1, &kRect, D3DCLEAR_TARGET, 0x00FF7F00, 1.0f, 0), DD_OK);
    EXPECT_EQ(Rec(pkTarget)->ReadColor(5, 0), 0xFFFF7F00u);
    EXPECT_EQ(Rec(pkTarget)->ReadColor(9, 9), 0xFFFF7F00u);
    EXPECT_EQ(Rec(pkTarget)->ReadColor(10, 0), 0xFF000000u);
    EXPECT_EQ(Rec(pkTarget)->ReadColor(4, 0), 0xFF000000u);

    m_kRecorder.FailCall("ValidateDevice", D3DERR_UNSUPPORTEDCOLOROPERATION);
    uint32_t uiPasses = 7;
    // The forced failure also sets the pass count to 0, overwriting the 7; the next call succeeds
    // and reports one pass.
    EXPECT_EQ(pkDevice->ValidateDevice(&uiPasses), D3DERR_UNSUPPORTEDCOLOROPERATION);
    EXPECT_EQ(uiPasses, 0u);
    EXPECT_EQ(pkDevice->ValidateDevice(&uiPasses), DD_OK);
    EXPECT_EQ(uiPasses, 1u);

    pkBuffer->Release();
    pkDevice->Release();
    pkTarget->Release();
    pkDirect3D->Release();
}

TEST_F(RecorderTest, DevicesRenderOnlyAtTheirBitDepths) {
    // Device 1 of the first adapter now renders only at 16 bits. On this 32-bit target the TnL HAL
    // device is refused with DDERR_INVALIDPARAMS and the output stays null, and the HAL device is
    // refused too.
    m_kRecorder.GetTable().m_kAdapters[0].m_kDevices[1].m_kDesc.dwDeviceRenderBitDepth = DDBD_16;
    IDirect3D7* pkDirect3D = nullptr;
    ASSERT_EQ(m_pkDirectDraw->QueryInterface(&pkDirect3D), DD_OK);
    IDirectDrawSurface7* pkTarget = MakeSurface(4, 4, kXRGB, DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    IDirect3DDevice7* pkDevice = nullptr;
    EXPECT_EQ(pkDirect3D->CreateDevice(IID_IDirect3DTnLHalDevice, pkTarget, &pkDevice), DDERR_INVALIDPARAMS);
    EXPECT_EQ(pkDevice, nullptr);
    EXPECT_EQ(pkDirect3D->CreateDevice(IID_IDirect3DHALDevice, pkTarget, &pkDevice), DDERR_INVALIDPARAMS);
    pkTarget->Release();
    pkDirect3D->Release();
}

TEST(RecorderEnumeration, DriversAndDevicesComeFromTheTable) {
    // The second adapter copies the default one but is not primary. Its GUID has Data1 42, and it
    // offers only one hardware device.
    D3D7AdapterTable kTable = D3D7AdapterTable::Default();
    D3D7AdapterEntry kSecond = D3D7AdapterTable::DefaultAdapter();
    kSecond.m_bPrimary = false;
    kSecond.m_kGuid.Data1 = 42;
    kSecond.m_kDescription = "Second";
    kSecond.m_kDevices = {D3D7AdapterTable::HardwareDevice(false)};
    kTable.m_kAdapters.push_back(kSecond);
    D3D7Recorder kRecorder(kTable);
    std::vector<std::string> kSeen;
    // DDENUM_ATTACHEDSECONDARYDEVICES lets the secondary adapter be listed. Adapters arrive in
    // table order, the primary with a null GUID and the other with its own GUID; returning 1 asks
    // for further entries.
    ASSERT_EQ(kRecorder.DirectDrawEnumerateExA(
                  [](GUID* pGuid, char* szDescription, char*, void* pContext, void*) {
                      static_cast<std::vector<std::string>*>(pContext)->push_back(
                          std::string(pGuid ? "guid " : "primary ") + szDescription);
                      return 1;
                  },
                  &kSeen, DDENUM_ATTACHEDSECONDARYDEVICES),
              DD_OK);
    EXPECT_EQ(kSeen, (std::vector<std::string>{"primary Pelvor Display Adapter", "guid Second"}));
    IDirectDraw7* pkDirectDraw = nullptr;
    GUID kGuid;
    kGuid.Data1 = 42;
    // A GUID whose Data1 is 42 selects the second adapter. Its Direct3D lists only its hardware
    // device, named Direct3D HAL.
    ASSERT_EQ(kRecorder.DirectDrawCreateEx(&kGuid, &pkDirectDraw), DD_OK);
    IDirect3D7* pkDirect3D = nullptr;
    ASSERT_EQ(pkDirectDraw->QueryInterface(&pkDirect3D), DD_OK);
    kSeen.clear();
    pkDirect3D->EnumDevices(
        [](char*, char* szName, D3DDEVICEDESC7*, void* pContext) -> HRESULT {
            static_cast<std::vector<std::string>*>(pContext)->push_back(szName);
            return D3DENUMRET_OK;
        },
        &kSeen);
    EXPECT_EQ(kSeen, (std::vector<std::string>{"Direct3D HAL"}));
    pkDirect3D->Release();
    pkDirectDraw->Release();
    // With m_bHasCreateEx false the recorder reports no DirectDrawCreateEx entry point, while
    // DirectDrawEnumerateExA stays available.
    kTable.m_bHasCreateEx = false;
    D3D7Recorder kWithout(kTable);
    EXPECT_FALSE(kWithout.HasEntryPoint("DirectDrawCreateEx"));
    EXPECT_TRUE(kWithout.HasEntryPoint("DirectDrawEnumerateExA"));
}

TEST(D3D7DriverHook, InstalledDriverWinsAndTheDefaultIsARecorder) {
    D3D7Driver* pkDefault = D3D7GetDriver();
    ASSERT_NE(pkDefault, nullptr);
    // With no driver installed, the driver in use is a D3D7Recorder.
    EXPECT_NE(dynamic_cast<D3D7Recorder*>(pkDefault), nullptr);
    D3D7Recorder kMine;
    {
        // The scope installs the given driver for its lifetime, and the earlier driver is back
        // once it ends.
        D3D7ScopedDriver kScope(&kMine);
        EXPECT_EQ(D3D7GetDriver(), &kMine);
    }
    EXPECT_EQ(D3D7GetDriver(), pkDefault);
}
