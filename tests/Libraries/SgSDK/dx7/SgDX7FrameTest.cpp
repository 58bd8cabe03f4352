/*
 * Tests the renderer's frame cycle and the targets and resources tied to it. The cycle covers
 * viewport clears, scene begin and end, recovery from lost surfaces, windowed presents by Blt at
 * the window's position, fullscreen presents by Flip, and the cap on present rate. The other tests
 * cover render target format choice and switching, texture memory queries, and the order of
 * releases at shutdown. Checks read the recorder's log lines by name, and surface contents through
 * D3D7RecordingSurface. The pacing tests install their own clock through Win32SetClockSource. They
 * reset system and DX7 state before each renderer, so that present times from an earlier run do
 * not carry over.
 */
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderedTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

namespace {

// Log lines name surfaces rather than give their addresses. This helper fetches that name so the
// checks can build the exact line to look for.
std::string Name(IDirectDrawSurface7* pkSurface) {
    return static_cast<D3D7RecordingSurface*>(pkSurface)->GetName();
}

}  // namespace

TEST_F(DX7Test, ClearBufferTurnsTheViewportIntoPixels) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    m_spRenderer->SetBackgroundColor(SgColor(1.0f, 0.5f, 0.0f));
    // The 0.5 green channel is stored as 0x7F (127), not 0x80.
    EXPECT_EQ(m_spRenderer->GetBackgroundColor(), 0x00FF7F00u);
    m_spRenderer->SetDepthClear(0.5f);
    const struct {
        bool m_bViewport;
        SgRect<float> m_kViewport;
        unsigned int m_uiBuffers;
        const char* m_pcClear;
    } akCases[] = {
        {false, {}, 5, "Clear(1, (0,0,640,480) 0x3, 0x00ff7f00, 0.5, 0)"},
        {true, {0.0f, 1.0f, 1.0f, 0.0f}, 5, "Clear(1, (0,0,640,480) 0x3, 0x00ff7f00, 0.5, 0)"},
        {true, {0.5f, 1.0f, 1.0f, 0.0f}, 1, "Clear(1, (320,0,640,480) 0x1, 0x00ff7f00, 0.5, 0)"},
        {true, {0.25f, 0.75f, 0.75f, 0.25f}, 4, "Clear(1, (160,120,480,360) 0x2, 0x00ff7f00, 0.5, 0)"},
    };
    for (const auto& kCase : akCases) {
        m_kRecorder.ClearLog();
        EXPECT_TRUE(m_spRenderer->ClearBuffer(kCase.m_bViewport ? &kCase.m_kViewport : nullptr, kCase.m_uiBuffers));
        // Every clear first resets the device viewport to the whole 640x480 buffer.
        EXPECT_NE(m_kRecorder.IndexOf("SetViewport(0, 0, 640, 480, 0, 1)"), -1);
        EXPECT_NE(m_kRecorder.IndexOf(kCase.m_pcClear), -1) << kCase.m_pcClear;
    }
    // The colour reached the back buffer, inside the rectangle only.
    auto* pkBack = static_cast<D3D7RecordingSurface*>(m_spRenderer->GetBackBufferSurface());
    // Column 320 lies inside the third case's rectangle, the last colour clear made. The fourth
    // case cleared the z-buffer only.
    EXPECT_EQ(pkBack->ReadColor(320, 10), 0xFFFF7F00u);
    // Stencil asked of a z-buffer without one: nothing is cleared.
    m_kRecorder.ClearLog();
    // Bit 2 asks for stencil only. The default renderer's z-buffer has no stencil, so the call
    // still succeeds but nothing is cleared.
    EXPECT_TRUE(m_spRenderer->ClearBuffer(nullptr, 2));
    EXPECT_TRUE(Lines("Clear(").empty());
}

TEST_F(DX7Test, StencilClearsOnlyWithAStencilBuffer) {
    m_spRenderer = Create(0, 0x5);
    ASSERT_NE(m_spRenderer, nullptr);
    m_spRenderer->SetStencilClear(3);
    // Creation flags 0x5 give a stencil z-buffer, so all three bits pass through as 0x7. The depth
    // is the default 1 and the stencil value is 3.
    EXPECT_TRUE(m_spRenderer->ClearBuffer(nullptr, 7));
    EXPECT_NE(m_kRecorder.IndexOf("Clear(1, (0,0,640,480) 0x7, 0x00000000, 1, 3)"), -1);
}

TEST_F(DX7Test, FramesBeginScenesAndRefuseRenderTargetsInside) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    SgPointer<SgRenderedTexture> spTarget = SgRenderedTexture::Create(64, 64, m_spRenderer);
    ASSERT_NE(spTarget, nullptr);
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->IsInScene());
    m_kRecorder.ClearLog();
    // Inside a scene, both setting a target and going back to the window with null are refused,
    // and neither reaches the device.
    EXPECT_FALSE(m_spRenderer->SetRenderTarget(spTarget));
    EXPECT_FALSE(m_spRenderer->SetRenderTarget(nullptr));
    EXPECT_TRUE(Lines("SetRenderTarget").empty());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_FALSE(m_spRenderer->IsInScene());
    // Several scenes make one frame.
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    // The log was cleared after the first BeginFrame, so only the second frame's BeginScene is
    // counted here, while both EndScenes are.
    EXPECT_EQ(Lines("BeginScene").size(), 1u);
    EXPECT_EQ(Lines("EndScene").size(), 2u);
}

TEST_F(DX7Test, NoSceneWhileTheBackBufferCannotBeRestored) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    m_kRecorder.LoseSurfaces();
    m_kRecorder.FailCall("Restore", DDERR_SURFACELOST, -1);
    m_kRecorder.ClearLog();
    // Every Restore fails, so the frame cannot begin. After that, clear and present both report
    // failure and no device call is made.
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->IsInScene());
    m_spRenderer->EndFrame();
    EXPECT_FALSE(m_spRenderer->ClearBuffer(nullptr, 5));
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    EXPECT_TRUE(Lines("BeginScene").empty());
    EXPECT_TRUE(Lines("EndScene").empty());
    EXPECT_TRUE(Lines("Clear(").empty());
    EXPECT_TRUE(Lines("Blt(").empty());

    // Once the surfaces come back, so do the frames.
    m_kRecorder.ClearFailures();
    // Once failures are cleared, the next BeginFrame restores back, front and z-buffer, and each
    // one logs its own Restore.
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->IsInScene());
    const SgDX7Framebuffer* pkFramebuffer = m_spRenderer->GetDefaultFramebuffer();
    for (IDirectDrawSurface7* pkSurface :
         {pkFramebuffer->GetBackBuffer(), pkFramebuffer->GetFrontBuffer(), pkFramebuffer->GetZBuffer()}) {
        EXPECT_EQ(pkSurface->IsLost(), DD_OK);
        EXPECT_FALSE(Lines(Name(pkSurface) + ".Restore()").empty());
    }
    m_spRenderer->EndFrame();
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(DX7Test, MovedWindowPresentsAtItsNewPosition) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    const SgDX7Framebuffer* pkFramebuffer = m_spRenderer->GetDefaultFramebuffer();
    auto* pkPrimary = static_cast<D3D7RecordingSurface*>(pkFramebuffer->GetFrontBuffer());
    const std::string kBack = Name(pkFramebuffer->GetBackBuffer());
    m_spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 1.0f));
    m_spRenderer->ClearBuffer(nullptr, 1);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    // The window starts at (100,50), which the logged destination (100,50,740,530) shows. The
    // whole 640x480 back buffer is copied there.
    EXPECT_NE(m_kRecorder.IndexOf(".Blt((100,50,740,530), " + kBack + " (0,0,640,480), 0x1000800, fx 0x8)"), -1);
    m_kWindow.m_iX = 300;
    m_kWindow.m_iY = 200;
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    // The window's position is read again on each present, so a moved window gets the new
    // destination without any other call.
    EXPECT_NE(m_kRecorder.IndexOf(".Blt((300,200,940,680), " + kBack + " (0,0,640,480), 0x1000800, fx 0x8)"), -1);
    EXPECT_EQ(pkPrimary->ReadColor(300, 200), 0xFF0000FFu);
    EXPECT_EQ(pkPrimary->ReadColor(939, 679), 0xFF0000FFu);
    // (940,680) is just past the copied rectangle and keeps the primary's black.
    EXPECT_EQ(pkPrimary->ReadColor(940, 680), 0xFF000000u);
}

TEST_F(DX7Test, FullscreenPresentsByFlipping) {
    m_spRenderer = Create(1);
    ASSERT_NE(m_spRenderer, nullptr);
    // Two WASSTILLDRAWING failures are retried within the same DisplayFrame, so three Flips are
    // made and the present succeeds.
    m_kRecorder.FailCall("Flip", DDERR_WASSTILLDRAWING, 2);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(Lines("Flip(null, 0x0)").size(), 3u);
    // Other flip failures drop the frame silently.
    m_kRecorder.FailCall("Flip", DDERR_GENERIC, 1);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(Lines("Flip(null, 0x0)").size(), 4u);
}

TEST_F(DX7Test, PresentsAreAtLeastOneTwentySixthOfASecondApart) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    const float fFirst = SgGetElapsedSeconds();
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    const float fSecond = SgGetElapsedSeconds();
    // 1/26 s is about 38.5 ms. The second present waits out that interval, within 2 ms early and
    // 10 ms late.
    EXPECT_GE(fSecond - fFirst, 1.0f / 26.0f - 0.002f);
    EXPECT_LT(fSecond - fFirst, 1.0f / 26.0f + 0.01f);
    // A present long after the last one does not wait.
    m_kClock.m_uiNow += 1000000000ull;
    const float fLater = SgGetElapsedSeconds();
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_LT(SgGetElapsedSeconds() - fLater, 0.01f);
}

namespace {

// Each read moves on by a step; each sleep (where it lets time pass) by the time slept.
class SleepingClock : public Win32ClockSource {
public:
    SleepingClock(uint64_t uiStep, bool bSleeps) : m_uiStep(uiStep), m_bSleeps(bSleeps) {}
    // Each read moves the clock on before returning it. Two readings are therefore always m_uiStep
    // apart, even with no sleep between them.
    uint64_t NowNanoseconds() override {
        ++m_iReads;
        return m_uiNow += m_uiStep;
    }
    // m_uiSlept adds up what was asked for even when m_bSleeps is false and the clock stays where
    // it is.
    void SleepMilliseconds(uint32_t uiMilliseconds) override {
        if (m_bSleeps) m_uiNow += uiMilliseconds * 1000000ull;
        m_uiSlept += uiMilliseconds * 1000000ull;
    }
    uint64_t m_uiNow = 0;
    uint64_t m_uiStep;
    bool m_bSleeps;
    int m_iReads = 0;
    uint64_t m_uiSlept = 0;
};

}  // namespace

TEST_F(DX7Test, CappedPresentsSleepThroughAllButTheLastStretchAndKeepTheirTimes) {
    // Each present comes at the first clock reading 1/26 s or more after the one before, as when
    // the wait reads the clock all along; where the clock lets sleeps pass, the wait sleeps until
    // shortly before that and reads the clock only for the last stretch.
    constexpr uint64_t kInterval = 1000000000ull / 26;
    struct Case {
        const char* m_pcWhat;
        uint64_t m_uiStep;
        bool m_bSleeps;
        int m_iMostReads;       // per present
        uint64_t m_uiLeastSlept;  // per present
    };
    const Case akCases[] = {
        {"a clock that lets sleeps pass, read every 10 us", 10000, true, 250, kInterval - 2500000},
        {"a clock of its own time, read every millisecond", 1000000, false, 40, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        SleepingClock kClock(kCase.m_uiStep, kCase.m_bSleeps);
        Win32SetClockSource(&kClock);
        // State is reset and the renderer is recreated after swapping clocks, so the first present
        // is timed on kClock.
        SgSystemState::ResetForTests();
        SgDX7State::ResetForTests();
        m_spRenderer = Create();
        ASSERT_NE(m_spRenderer, nullptr);
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        for (int i = 0; i < 5; ++i) {
            const uint64_t uiLast = kClock.m_uiNow;
            const int iReads = kClock.m_iReads;
            const uint64_t uiSlept = kClock.m_uiSlept;
            EXPECT_TRUE(m_spRenderer->DisplayFrame());
            EXPECT_GE(kClock.m_uiNow - uiLast, kInterval);
            // The present must come at the first reading at or past the interval, which is at most
            // one step later, plus a small margin.
            EXPECT_LT(kClock.m_uiNow - uiLast, kInterval + kCase.m_uiStep + 1000);
            EXPECT_LE(kClock.m_iReads - iReads, kCase.m_iMostReads);
            if (kCase.m_bSleeps) {
                EXPECT_GE(kClock.m_uiSlept - uiSlept, kCase.m_uiLeastSlept);
            }
        }
        m_spRenderer = nullptr;
        // The fixture's own clock is put back after this case's renderer is gone.
        Win32SetClockSource(&m_kClock);
    }
}

// m_uiSlot is the texture format slot the target should take, given the desktop bit depth and the
// alpha preference.
struct RenderTargetCase {
    const char* m_pcName;
    uint32_t m_uiDesktopBits;
    unsigned int m_uiAlpha;
    unsigned int m_uiSlot;
};

class RenderTargetFormat : public DX7Test, public ::testing::WithParamInterface<RenderTargetCase> {};

TEST_P(RenderTargetFormat, FollowsTheAlphaPreferenceAndTheDisplay) {
    // The desktop depth is set before Create, so the renderer sees it.
    Adapter().m_kDesktopMode.m_uiBitsPerPixel = GetParam().m_uiDesktopBits;
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    SgTexture::LoadOptions kOptions;
    kOptions.m_uiAlphaFormat = GetParam().m_uiAlpha;
    SgPointer<SgRenderedTexture> spTarget = SgRenderedTexture::Create(128, 64, m_spRenderer, kOptions);
    ASSERT_NE(spTarget, nullptr);
    SgDX7TextureData* pkData = SgDX7TextureData::Find(spTarget, m_spRenderer);
    ASSERT_NE(pkData, nullptr);
    SgDX7RenderedTextureData* pkRendered = pkData->AsRenderedData();
    ASSERT_EQ(pkRendered, pkData);
    EXPECT_EQ(pkData->AsSourceData(), nullptr);
    EXPECT_TRUE(pkData->HasSurface());
    EXPECT_EQ(pkData->GetWidth(), 128u);
    EXPECT_EQ(pkData->GetHeight(), 64u);
    EXPECT_EQ(pkRendered->GetTextureFormat().m_kFormat,
              m_spRenderer->GetTextureFormat(GetParam().m_uiSlot)->m_kFormat);
    // The target has a z-buffer like the window's.
    EXPECT_NE(pkRendered->GetFramebuffer()->GetZBuffer(), nullptr);
    EXPECT_EQ(pkRendered->GetFramebuffer()->GetKind(), SgDX7Framebuffer::KIND_OFFSCREEN);
    // Preparing again keeps the data.
    EXPECT_TRUE(m_spRenderer->CreateRenderedTextureData(spTarget));
    EXPECT_EQ(SgDX7TextureData::Find(spTarget, m_spRenderer), pkData);

    m_kRecorder.ClearLog();
    // While the target is set, the screen width and the back buffer both come from the target.
    // Setting null goes back to the window's 640.
    EXPECT_TRUE(m_spRenderer->SetRenderTarget(spTarget));
    EXPECT_EQ(m_spRenderer->GetScreenWidth(), 128u);
    EXPECT_EQ(m_spRenderer->GetBackBufferSurface(), pkRendered->GetRenderSurface());
    EXPECT_NE(m_kRecorder.IndexOf("SetRenderTarget(" + Name(pkRendered->GetRenderSurface()) + ", 0x0)"), -1);
    EXPECT_TRUE(m_spRenderer->SetRenderTarget(nullptr));
    EXPECT_EQ(m_spRenderer->GetScreenWidth(), 640u);
}

// On a 16-bit display with no alpha the target uses RGB565, and on a 32-bit display with default
// alpha it uses XRGB8888. With smooth or binary alpha it uses ARGB8888 on either display.
INSTANTIATE_TEST_SUITE_P(
    Displays, RenderTargetFormat,
    ::testing::Values(RenderTargetCase{"Display16NoAlpha", 16, SgTexture::ALPHA_NONE, SgDX7TextureFormat::RGB565},
                      RenderTargetCase{"Display16SmoothAlpha", 16, SgTexture::ALPHA_SMOOTH, SgDX7TextureFormat::ARGB8888},
                      RenderTargetCase{"Display32DefaultAlpha", 32, SgTexture::ALPHA_DEFAULT, SgDX7TextureFormat::XRGB8888},
                      RenderTargetCase{"Display32BinaryAlpha", 32, SgTexture::ALPHA_BINARY, SgDX7TextureFormat::ARGB8888}),
    [](const ::testing::TestParamInfo<RenderTargetCase>& kInfo) { return kInfo.param.m_pcName; });

TEST_F(DX7Test, RenderTargetWithoutDataOfThisRendererIsRefused) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    SgPointer<SgDX7Renderer> spOther = Create();
    ASSERT_NE(spOther, nullptr);
    SgPointer<SgRenderedTexture> spTarget = SgRenderedTexture::Create(32, 32, spOther);
    ASSERT_NE(spTarget, nullptr);
    // The target carries data only for the renderer that created it, so this renderer refuses it
    // and that one accepts it.
    EXPECT_FALSE(m_spRenderer->SetRenderTarget(spTarget));
    EXPECT_TRUE(spOther->SetRenderTarget(spTarget));
    // The other renderer's shutdown takes its data off the texture.
    spOther = nullptr;
    EXPECT_EQ(spTarget->GetRendererData(), nullptr);
}

TEST_F(DX7Test, TextureMemoryComesFromDirectDraw) {
    // Total and free both come back as the 1 MiB the adapter reports.
    Adapter().m_uiTextureMemory = 1u << 20;
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    unsigned int uiTotal = 0;
    unsigned int uiFree = 0;
    EXPECT_TRUE(m_spRenderer->GetTextureMemory(uiTotal, uiFree));
    EXPECT_EQ(uiTotal, 1u << 20);
    EXPECT_EQ(uiFree, 1u << 20);
    m_kRecorder.FailCall("GetAvailableVidMem");
    // When the query fails, both outputs are zeroed and not left as they were.
    EXPECT_FALSE(m_spRenderer->GetTextureMemory(uiTotal, uiFree));
    EXPECT_EQ(uiTotal, 0u);
    EXPECT_EQ(uiFree, 0u);
}

TEST_F(DX7Test, ShutdownReleasesInOrder) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    SgPointer<SgRenderedTexture> spTarget = SgRenderedTexture::Create(32, 32, m_spRenderer);
    ASSERT_NE(spTarget, nullptr);
    m_kRecorder.ClearLog();
    m_spRenderer = nullptr;
    std::vector<std::string> kReleases;
    // Only releases and detaches are kept, so other calls made during shutdown do not affect the
    // comparison.
    for (const std::string& kLine : m_kRecorder.GetLog()) {
        if (kLine.find(".Release(") != std::string::npos || kLine.find("DeleteAttachedSurface") != std::string::npos)
            kReleases.push_back(kLine);
    }
    const std::vector<std::string> kExpected = {
        // The texture data leave their textures: the texture pipeline's clip texture its
        // system-memory surface, the render target its framebuffer's z-buffer and surface
        // (numbered after the test textures of the multitexture measurement).
        "surface4.Release(0)",
        "surface97.DeleteAttachedSurface(0x0, surface98)", "surface98.Release(1)", "surface98.Release(0)",
        "surface97.Release(1)", "surface97.Release(0)",
        // Light state and texture pipeline.
        "device1.Release(4)", "device1.Release(3)",
        // Texture manager (its DirectDraw reference) and render state manager.
        "ddraw2.Release(1)", "device1.Release(2)",
        // The device, then Direct3D.
        "device1.Release(1)", "d3d2.Release(1)",
        // The vertex-buffer manager: the last references; the device lets go of its target.
        "d3d2.Release(0)", "device1.Release(0)", "surface2.Release(1)",
        // The window's framebuffer: clipper, z-buffer, front and back buffer; then DirectDraw
        // with its primary surface.
        "clipper1.Release(1)", "surface2.DeleteAttachedSurface(0x0, surface3)", "surface3.Release(1)",
        "surface3.Release(0)", "surface1.Release(1)", "surface2.Release(0)", "surface1.Release(0)",
        "clipper1.Release(0)", "ddraw2.Release(0)"};
    // The comparison is exact. Any change to the order of teardown, or any extra or missing
    // release, fails here.
    EXPECT_EQ(kReleases, kExpected);
    // Shutdown also takes the renderer's data off the render target, which outlives the renderer.
    EXPECT_EQ(spTarget->GetRendererData(), nullptr);
}
