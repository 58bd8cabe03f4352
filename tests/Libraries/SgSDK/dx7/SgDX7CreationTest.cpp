/*
 * Tests renderer creation on the recording device. A parameterised suite runs one step per
 * FailureCase. Each step arranges a single failure, such as a refused recorded call, a stripped
 * adapter table or a missing window. The test then checks that the step returns false and that the
 * last error text matches exactly. FailingCreate enumerates and then arms a failure on a named
 * call. FailingRenderTarget and SuppliedSurfaces first build a working windowed renderer and then
 * make a later creation fail. The remaining tests check what a successful creation records:
 * framebuffer kind, colour depth, flags, cooperative levels, display modes and back-buffer
 * fallback. One more checks that a failed creation leaves no live objects.
 */
#include <functional>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

namespace {

// m_pcName becomes the test name suffix through the instantiation's name generator, so each name
// must be unique and made only of letters, digits and underscores. m_pcText is compared character
// for character.
struct FailureCase {
    const char* m_pcName;
    // Sets the failure up and runs the step that must fail; returns what the step returned.
    std::function<bool(DX7Test&)> m_fnRun;
    const char* m_pcText;
};

// Create with its default arguments makes a windowed renderer. The result is kept in the fixture
// so the renderer lives until the fixture lets go of it.
bool CreateWindowed(DX7Test& t) {
    t.m_spRenderer = t.Create();
    return t.m_spRenderer != nullptr;
}

bool CreateFullscreen(DX7Test& t) {
    // An argument of 1 selects fullscreen. Another test shows that 2 still gives a windowed
    // framebuffer.
    t.m_spRenderer = t.Create(1);
    return t.m_spRenderer != nullptr;
}

// Enumerates first, so that the failure hits the renderer's own DirectDraw object.
std::function<bool(DX7Test&)> FailingCreate(const char* pcCall, const char* pcArguments = "", bool bFullscreen = false,
                                            int iCount = 1) {
    return [=](DX7Test& t) {
        // The failure is armed only after enumeration, so calls made while enumerating cannot use
        // up the iCount failures. iCount and pcArguments are passed to FailCall unchanged.
        SgDX7EnumerateDevices();
        t.m_kRecorder.FailCall(pcCall, DDERR_GENERIC, iCount, pcArguments);
        return bFullscreen ? CreateFullscreen(t) : CreateWindowed(t);
    };
}

// Makes a renderer, then a render target whose creation meets the failure.
std::function<bool(DX7Test&)> FailingRenderTarget(const char* pcCall, const char* pcArguments = "") {
    return [=](DX7Test& t) {
        // If the renderer itself cannot be made, the step returns true, and EXPECT_FALSE reports
        // it instead of taking an unrelated failure for the expected one.
        if (!CreateWindowed(t)) return true;
        t.m_kRecorder.FailCall(pcCall, DDERR_GENERIC, 1, pcArguments);
        // The failure is armed only after the renderer exists, so it lands on the render target's
        // creation and not on the renderer's.
        return SgRenderedTexture::Create(64, 64, t.m_spRenderer) != nullptr;
    };
}

// A framebuffer over surfaces the application supplies, on the renderer's DirectDraw object.
std::function<bool(DX7Test&)> SuppliedSurfaces(bool bFullscreen, bool bFront, bool bBack, const char* pcFail = "") {
    return [=](DX7Test& t) {
        if (!CreateWindowed(t)) return true;
        SgDX7Framebuffer* pkDefault = t.m_spRenderer->GetDefaultFramebuffer();
        // The new framebuffer shares the default framebuffer's DirectDraw object. Its front and
        // back surfaces are the default framebuffer's, or null where bFront or bBack is false.
        auto* pkFramebuffer = new SgDX7Framebuffer(pkDefault->GetDirectDraw());
        // An empty pcFail arms nothing, and those cases rely on a null surface to fail instead.
        if (*pcFail) t.m_kRecorder.FailCall(pcFail);
        const bool bMade = pkFramebuffer->UseSurfaces(bFullscreen, DX7Test::Window(),
                                                      bFront ? pkDefault->GetFrontBuffer() : nullptr,
                                                      bBack ? pkDefault->GetBackBuffer() : nullptr);
        // The framebuffer is released whatever UseSurfaces returned, and only that result leaves
        // the step.
        pkFramebuffer->Release();
        return bMade;
    };
}

const FailureCase s_akFailures[] = {
    {"NoDevices",
     [](DX7Test& t) {
         // With every adapter removed, enumeration finds no device at all.
         t.m_kRecorder.GetTable().m_kAdapters.clear();
         return CreateWindowed(t);
     },
     "Creation failed: Could not find any Direct3D-compatible 3D hardware or software"},
    {"DirectDrawCreate", FailingCreate("DirectDrawCreateEx"), "Creation failed: DirectDrawCreate for HEL failed"},
    {"CapsQuery", FailingCreate("GetCaps"), "Creation failed: Direct Draw Caps query failed"},
    {"No3D",
     [](DX7Test& t) {
         SgDX7EnumerateDevices();
         // Both hardware and emulation caps are cut down to blitting, so neither path offers 3D.
         t.Adapter().m_kHardwareCaps.dwCaps = DDCAPS_BLT;
         t.Adapter().m_kEmulationCaps.dwCaps = DDCAPS_BLT;
         return CreateWindowed(t);
     },
     "Creation failed: Software DirectDraw has no 3D capabilities"},
    {"QueryDirect3D", FailingCreate("QueryInterface"), "Creation failed: Could not query Direct3D from DirectDraw"},
    {"FullscreenWithoutWindow",
     [](DX7Test& t) {
         // The renderer is created directly instead of through the fixture's Create, so the window
         // handles are null.
         t.m_spRenderer = SgDX7Renderer::Create(1, 640, 480, 1, nullptr, nullptr, nullptr);
         return t.m_spRenderer != nullptr;
     },
     "Creation failed: Fullscreen renderer requires a non-NULL top-level window handle"},
    {"CooperativeLevel", FailingCreate("SetCooperativeLevel"), "Creation failed: Set Cooperative Level failed"},
    {"FullscreenCooperativeLevel", FailingCreate("SetCooperativeLevel", "", true),
     "Creation failed: Set Cooperative Level failed"},
    {"SetDisplayMode", FailingCreate("SetDisplayMode", "", true), "Creation failed: Set Display Mode failed"},
    {"ModeNotInDescription",
     [](DX7Test& t) {
         auto& rkModes = t.Adapter().m_kDisplayModes;
         // Every 800-wide 32-bit mode is removed, whatever its height, so the 800x600 32-bit
         // request below matches none of the remaining modes.
         std::erase_if(rkModes, [](const D3D7DisplayModeEntry& k) { return k.m_uiWidth == 800 && k.m_uiBitsPerPixel == 32; });
         t.m_spRenderer = t.Create(1, SgDX7Renderer::CREATE_ZBUFFER_16 | SgDX7Renderer::CREATE_32_BIT, 800, 600);
         return t.m_spRenderer != nullptr;
     },
     "Creation failed: Desired fullscreen display mode not supported"},
    {"GetDisplayMode", FailingCreate("GetDisplayMode"), "Creation failed: Get Display Mode failed"},
    {"WindowedWithoutWindow",
     [](DX7Test& t) {
         // This text has no "Creation failed:" prefix, and the exact string comparison keeps that
         // difference.
         t.m_spRenderer = SgDX7Renderer::Create(0, 0, 0, 1, nullptr, nullptr, nullptr);
         return t.m_spRenderer != nullptr;
     },
     "(Creation): Windowed renderer requires a non-NULL window handle"},
    {"Desktop24Bits",
     [](DX7Test& t) {
         // A 24-bit desktop is outside the two depths windowed mode accepts.
         t.Adapter().m_kDesktopMode.m_uiBitsPerPixel = 24;
         return CreateWindowed(t);
     },
     "Creation failed: Windowed mode must be 16 or 32 bits"},
    {"PrimarySurface", FailingCreate("CreateSurface", "flags 0x1, caps 0x200"),
     "Creation failed: Onscreen Front Buffer Surface Creation failed"},
    {"BackBuffer", FailingCreate("CreateSurface", "flags 0x7,"), "Creation failed: Back Buffer Surface Creation failed"},
    {"Clipper", FailingCreate("CreateClipper"), "Creation failed: Clipper Creation failed"},
    {"ClipperWindow", FailingCreate("SetHWnd"), "Creation failed: Clipper Creation failed"},
    {"FlipChain", FailingCreate("CreateSurface", "back buffers", true),
     "Creation failed: Error creating fullscreen frontbuffer"},
    {"FlipChainBackBuffer", FailingCreate("GetAttachedSurface", "0x4", true),
     "Creation failed: Error creating fullscreen backbuffer"},
    {"Device", FailingCreate("CreateDevice", "", false, -1), "Creation failed: Cannot create D3D device"},
    {"DeviceWithoutZBuffer",
     [](DX7Test& t) {
         // FailCall with only a name fails the first CreateDevice. Flags of 0 request no z-buffer,
         // and the expected text is the same as in the Device case.
         t.m_kRecorder.FailCall("CreateDevice");
         t.m_spRenderer = t.Create(0, 0);
         return t.m_spRenderer != nullptr;
     },
     "Creation failed: Cannot create D3D device"},
    {"RequiredCaps",
     [](DX7Test& t) {
         // Gouraud RGB shading is cleared from every device, so none meets the required
         // capabilities.
         for (D3D7DeviceEntry& rkDevice : t.Adapter().m_kDevices)
             rkDevice.m_kDesc.dpcTriCaps.dwShadeCaps &= ~D3DPSHADECAPS_COLORGOURAUDRGB;
         return CreateWindowed(t);
     },
     "Creation failed: D3D device cannot support required capabilities"},
    {"TextureFormatQuery", FailingCreate("EnumTextureFormats"), "Creation failed:Texture format query failed"},
    {"RenderTargetSurface", FailingRenderTarget("CreateSurface"), "Creation failed: Back Buffer Surface Creation failed"},
    {"RenderTargetInAgpMemory",
     [](DX7Test& t) {
         if (!CreateWindowed(t)) return true;
         // The change comes after the renderer exists, so only the render target's video-memory
         // back buffer meets it.
         t.Adapter().m_bVideoSurfacesNonLocal = true;
         return SgRenderedTexture::Create(64, 64, t.m_spRenderer) != nullptr;
     },
     "Creation failed: Offscreen Video RAM Back Buffer Surface Creation failed"},
    {"ZBufferSearch", FailingRenderTarget("GetAttachedSurface"), "Creation failed: Error searching back buffer for Z-buffer"},
    {"ZBufferSurface", FailingRenderTarget("CreateSurface", "caps 0x24000"),
     "Creation failed: ZBuffer Surface Creation failed"},
    {"ZBufferAttachment", FailingRenderTarget("AddAttachedSurface"), "Creation failed: ZBuffer Surface Attachment failed"},
    {"EmptyZBufferFormat",
     [](DX7Test& t) {
         if (!CreateWindowed(t)) return true;
         // The z-buffer is asked for with a value-initialised pixel format, and AttachZBuffer's
         // result is returned directly.
         return t.m_spRenderer->GetDefaultFramebuffer()->AttachZBuffer(true, DDPIXELFORMAT());
     },
     "Creation failed: 3D Hardware does not support a Z-buffer format"},
    {"SuppliedFullscreenFront", SuppliedSurfaces(true, false, true), "Creation failed: App-supplied front buffer is NULL"},
    {"SuppliedFullscreenBack", SuppliedSurfaces(true, true, false), "Creation failed: App-supplied back buffer is NULL"},
    {"SuppliedFullscreenSize", SuppliedSurfaces(true, true, true, "GetSurfaceDesc"),
     "Creation failed: Cannot get dimensions from app-supplied back buffer"},
    {"SuppliedWindowFront", SuppliedSurfaces(false, false, true), "Creation failed: Supplied front buffer is invalid"},
    {"SuppliedWindowBack", SuppliedSurfaces(false, true, false), "Creation failed: App-supplied back buffer is NULL"},
    {"SuppliedWindowClipper", SuppliedSurfaces(false, true, true, "CreateClipper"), "Creation failed: Clipper Creation failed"},
};

class CreationFailure : public DX7Test, public ::testing::WithParamInterface<FailureCase> {};

}  // namespace

// For each case, the step must report failure and the last error text must equal the case's text
// exactly.
TEST_P(CreationFailure, FailsWithItsText) {
    EXPECT_FALSE(GetParam().m_fnRun(*this));
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), GetParam().m_pcText);
}

// The name generator turns each case's m_pcName into its test name.
INSTANTIATE_TEST_SUITE_P(Texts, CreationFailure, ::testing::ValuesIn(s_akFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& kInfo) { return kInfo.param.m_pcName; });

TEST_F(DX7Test, FailedCreationLeavesNothingBehind) {
    // The texture format query is made to fail, which stops creation.
    m_kRecorder.FailCall("EnumTextureFormats");
    EXPECT_EQ(Create(), nullptr);
    // After the state reset, no recorded object and no registered DirectDraw may remain from the
    // failed attempt.
    SgDX7State::ResetForTests();
    EXPECT_EQ(m_kRecorder.GetLiveObjectCount(), 0);
    EXPECT_EQ(SgDX7State::Get().m_kLiveDirectDraws.GetSize(), 0u);
}

TEST_F(DX7Test, LastErrorTextKeeps255CharactersAndNullEmptiesIt) {
    // The 300-character message keeps only its first 255 characters, and a null message leaves the
    // text empty.
    const std::string kLong(300, 'x');
    SgDX7SetLastError(kLong.c_str());
    EXPECT_EQ(std::string(SgDX7Renderer::GetLastErrorText()), kLong.substr(0, 255));
    SgDX7SetLastError(nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "");
}

TEST_F(DX7Test, WindowedCreationMakesFrontBackZBufferAndClipper) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    // A windowed creation leaves the abort flag clear, while the fullscreen argument tests below
    // expect it set.
    EXPECT_FALSE(VeskGetAbortWithoutBreak());
    EXPECT_STREQ(m_spRenderer->GetRuntimeType()->GetName(), "SgDX7Renderer");
    EXPECT_TRUE(m_spRenderer->GetRuntimeType()->IsKindOf(&SgRenderer::ms_RTTI));
    SgDX7Framebuffer* pkFramebuffer = m_spRenderer->GetDefaultFramebuffer();
    EXPECT_EQ(pkFramebuffer->GetKind(), SgDX7Framebuffer::KIND_WINDOWED);
    EXPECT_EQ(m_spRenderer->GetScreenWidth(), 640u);
    EXPECT_EQ(m_spRenderer->GetScreenHeight(), 480u);
    EXPECT_EQ(m_spRenderer->GetColorDepth(), 32u);
    EXPECT_NE(pkFramebuffer->GetZBuffer(), nullptr);
    EXPECT_EQ(m_spRenderer->GetBackBufferSurface(), pkFramebuffer->GetBackBuffer());
    EXPECT_NE(m_spRenderer->GetDirectDraw(), nullptr);
    // The default windowed pick on the recording machine is the primary adapter's T&L HAL.
    EXPECT_STREQ(m_spRenderer->GetDisplayModeValue(), "Direct3D T&L HAL on Pelvor Display Adapter");
    EXPECT_EQ(m_spRenderer->GetFlags(), SgDX7Renderer::FLAG_SET_UP | SgDX7Renderer::FLAG_LIGHTS_READY |
                                            SgDX7Renderer::FLAG_HARDWARE | SgDX7Renderer::FLAG_ALPHA_TEXTURES |
                                            SgDX7Renderer::FLAG_WBUFFER | SgDX7Renderer::FLAG_TRUE_COLOR);
    // IndexOf returns -1 when no recorded line contains the text.
    EXPECT_NE(m_kRecorder.IndexOf("SetCooperativeLevel(0x1000, 0x8)"), -1);
    // The clipper gets its window exactly once.
    EXPECT_EQ(Lines("SetHWnd(0x0, 0x1000)").size(), 1u);
}

TEST_F(DX7Test, FullscreenArgumentOtherThanOneIsWindowedButSetsTheAbortFlag) {
    m_spRenderer = Create(2);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_TRUE(VeskGetAbortWithoutBreak());
    EXPECT_EQ(m_spRenderer->GetDefaultFramebuffer()->GetKind(), SgDX7Framebuffer::KIND_WINDOWED);
}

TEST_F(DX7Test, FullscreenIsAFlipChainInTheRequestedMode) {
    // The request has a 16-bit z-buffer but not CREATE_32_BIT, so the mode is 16-bit and
    // FLAG_TRUE_COLOR stays clear.
    m_spRenderer = Create(1, SgDX7Renderer::CREATE_ZBUFFER_16 | SgDX7Renderer::CREATE_PRESERVE_FPU);
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_TRUE(VeskGetAbortWithoutBreak());
    EXPECT_EQ(m_spRenderer->GetDefaultFramebuffer()->GetKind(), SgDX7Framebuffer::KIND_FLIP_CHAIN);
    EXPECT_EQ(m_spRenderer->GetColorDepth(), 16u);
    EXPECT_EQ(m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_TRUE_COLOR, 0u);
    EXPECT_NE(m_kRecorder.IndexOf("SetCooperativeLevel(0x1000, 0x1013)"), -1);
    EXPECT_NE(m_kRecorder.IndexOf("SetDisplayMode(640, 480, 16, 0, 0x0)"), -1);
    // Dropping the fixture's reference shuts the renderer down before the checks below look for
    // shutdown calls.
    m_spRenderer = nullptr;
    // The display mode goes back at shutdown.
    EXPECT_NE(m_kRecorder.IndexOf("RestoreDisplayMode()"), -1);
    EXPECT_NE(m_kRecorder.IndexOf("SetCooperativeLevel(0x1000, 0x408)"), -1);
}

TEST_F(DX7Test, RefusedTripleBufferingFallsBackToOneBackBuffer) {
    // The adapter allows one back buffer, so a triple-buffer request first asks for a chain with 2
    // back buffers, is refused, and retries with 1. The two chain creations are expected in that
    // order.
    Adapter().m_uiMaxBackBuffers = 1;
    m_spRenderer = Create(1, SgDX7Renderer::CREATE_ZBUFFER_16 | SgDX7Renderer::CREATE_TRIPLE_BUFFER);
    ASSERT_NE(m_spRenderer, nullptr);
    const auto kChains = Lines("CreateSurface", "back buffers");
    ASSERT_EQ(kChains.size(), 2u);
    EXPECT_NE(kChains[0].find("back buffers 2"), std::string::npos);
    EXPECT_NE(kChains[1].find("back buffers 1"), std::string::npos);
    // The cast relies on the recording device making every surface a D3D7RecordingSurface.
    auto* pkFront = static_cast<D3D7RecordingSurface*>(m_spRenderer->GetDefaultFramebuffer()->GetFrontBuffer());
    DDSURFACEDESC2 kDesc;
    pkFront->GetSurfaceDesc(&kDesc);
    EXPECT_EQ(kDesc.dwBackBufferCount, 1u);
}

TEST_F(DX7Test, SecondLiveDirectDrawAsksForTheMultimonLevel) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    // A second renderer made while the first is alive asks for a different cooperative level from
    // the first.
    SgPointer<SgDX7Renderer> spSecond = Create(1);
    ASSERT_NE(spSecond, nullptr);
    EXPECT_NE(m_kRecorder.IndexOf("SetCooperativeLevel(0x1000, 0x293)"), -1);
    spSecond = nullptr;

    // The failure is filtered on that level's argument, so only the second renderer's call fails
    // while the first renderer stays alive.
    m_kRecorder.FailCall("SetCooperativeLevel", DDERR_GENERIC, 1, "0x293");
    EXPECT_EQ(Create(1), nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "Creation failed: Set Multimon Cooperative Level failed");
}

TEST_F(DX7Test, WithoutDescriptionOnlySoftwareMachineUsesTheSoftwareDevice) {
    // With only the software device listed, the windowed default falls to RGB emulation without
    // FLAG_HARDWARE.
    Adapter().m_kDevices = {D3D7AdapterTable::SoftwareDevice()};
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    EXPECT_STREQ(m_spRenderer->GetDisplayModeValue(), "RGB Emulation on Pelvor Display Adapter");
    EXPECT_EQ(m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_HARDWARE, 0u);
    EXPECT_NE(m_kRecorder.IndexOf("CreateDevice(RGB"), -1);
    // Software devices draw from system memory.
    EXPECT_NE(m_kRecorder.IndexOf("flags 0x7, caps 0x2800"), -1);
}
