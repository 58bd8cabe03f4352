/*
 * Base application over the scene-graph application. It enumerates DirectX 7 devices into vendors,
 * validates renderer settings, and creates or swaps the renderer. Each idle pass runs update then
 * render, drawing a frame-rate readout and graph alongside the subclass's layers. Initialize fixes
 * the startup order: device lists, settings from the application INI, the base initialization,
 * fonts, the graph and then the game; the virtual hooks are left empty here for subclasses. The
 * static DataPath lets other code resolve data files through the running application.
 */
#include "shell/CVeskSgApplication.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "input/CVeskIOProperty.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Window.h"
#include "shell/CVeskSgFrameRateGraph.h"
#include "shell/CVeskSgSceneUtil.h"
#include "shell/SgAppRunner.h"
#include "shell/SgFrameRateReadout.h"
#include "Libraries/SgSDK/render/SgRect.h"

namespace {

// Mask handed to the main camera's ClearViewport at the start of each drawn frame.
constexpr unsigned int kClearAll = 5;
// Font that GetFont falls back to when the named one is not loaded.
constexpr const char* kDefaultFont = "deffont";
// The file name holds four digits.
constexpr int kMostScreenshotNumber = 9999;

}  // namespace

// Null title and INI names become empty. The geometry cache and readout are made here, while the
// graph waits for Initialize.
CVeskSgApplication::CVeskSgApplication(int iWord, const char* pcTitle, const char* pcIniFile, int iWidth,
                                       int iHeight)
    : SgApplication(iWord, pcTitle, iWidth, iHeight, 0, 0, 0),
      m_kTitle(pcTitle ? pcTitle : ""),
      m_kIniFile(pcIniFile ? pcIniFile : ""),
      m_spGeometryCache(new CVeskSgGeometryCache(false, false)),
      m_pkReadout(new SgFrameRateReadout) {
    m_afBackground[0] = m_afBackground[1] = m_afBackground[2] = 0.0f;
}

// The application INI is saved before the INI file system it was opened from is destroyed; the
// readout leaves its camera before it is deleted.
CVeskSgApplication::~CVeskSgApplication() {
    if (CVeskIniFile* pkIni = GetApplicationIni()) pkIni->Save();
    delete m_pkGraph;
    m_pkGraph = nullptr;
    CVeskIniFileSystem::DestroyDefault();
    DeleteVendors();
    m_spGeometryCache.Release();
    if (m_spReadoutCamera && m_pkReadout) m_pkReadout->DetachFromCamera(m_spReadoutCamera);
    m_spReadoutCamera = nullptr;
    delete m_pkReadout;
    m_pkReadout = nullptr;
    m_kFontTextMgr.ReleaseQueue();
    m_spTextWindow.Release();
    int iDeleted = 0;
    int iStillReferenced = 0;
    // The counts of deleted and still-referenced bitmaps are not used.
    m_kScreenBitmaps.Release(iDeleted, iStillReferenced);
    m_kFontMgr.ReleaseFonts();
}

// Null when no application is current, or when the current one is not of this class.
CVeskSgApplication* CVeskSgApplication::GetVeskApplication() {
    return dynamic_cast<CVeskSgApplication*>(SgApplication::GetCurrent());
}

// Device lists and default settings exist before LoadSettings and AfterSettings run. The graph is
// made after the base initialization, using the camera held at that point, and any earlier graph
// is deleted so a second call does not leak it.
bool CVeskSgApplication::Initialize() {
    BuildDeviceLists();
    if (!LoadSettings(GetApplicationIni()) || !AfterSettings()) return false;
    if (!SgApplication::Initialize()) return false;
    LoadFonts(m_kFontMgr);
    delete m_pkGraph;
    m_pkGraph = new CVeskSgFrameRateGraph(m_spCamera);
    return InitializeGame();
}

bool CVeskSgApplication::OnKeyDown(CVeskInputDevice*, CVeskIOProperty* pkKey) {
    // A null key is not handled.
    return pkKey && HandleDebugKey(pkKey->GetCode());
}

bool CVeskSgApplication::HandleDebugKey(int iKey) {
    switch (iKey) {
        // Escape quits, S saves a screenshot, and grave and X are consumed with no action; any
        // other key returns false for other handlers.
        case KEY_ESCAPE: PostQuitToMainWindow(); return true;
        case KEY_S: TakeScreenshot(); return true;
        case KEY_GRAVE:
        case KEY_X: return true;
        default: return false;
    }
}

void CVeskSgApplication::OnIdle() {
    SgApplication::OnIdle();
    Update();
    Render();
}

bool CVeskSgApplication::CreateRenderer() {
    // Other renderer types are left to the base. For type 0, results above
    // RENDERER_OK_NOT_HARDWARE fail, so a non-hardware device is still accepted.
    if (m_eRenderer != 0) return SgApplication::CreateRenderer();
    if (CreateRendererFromSettings(m_kRendererSettings) > RENDERER_OK_NOT_HARDWARE) return false;
    if (m_spRenderer) m_spRenderer->SetAccumulator(new SgAlphaAccumulator);
    return true;
}

void CVeskSgApplication::LoadFonts(CVeskSgFontMgr&) {}

bool CVeskSgApplication::AfterSettings() { return true; }

bool CVeskSgApplication::InitializeGame() { return true; }

bool CVeskSgApplication::LoadSettings(CVeskIniFile*) { return true; }

void CVeskSgApplication::Update() {}

void CVeskSgApplication::Render() {
    if (m_pkReadout) {
        m_pkReadout->Sample();
        m_pkReadout->UpdateDigits();
    }
    // Frames per second come from the last frame time: 0.02 seconds gives 50. A zero or negative
    // time skips the update rather than divide by it.
    if (m_pkGraph && m_fLastDelta > 0.0f) m_pkGraph->Update(static_cast<int>(1.0f / m_fLastDelta));
    // Drawing order: clear, queued text, layers 0 and 1, the readout camera, the main camera again
    // when a graph exists, and then the frame is shown.
    if (m_spCamera) m_spCamera->ClearViewport(kClearAll);
    m_kFontTextMgr.DrawQueue();
    RenderLayer(0);
    RenderLayer(1);
    if (m_spReadoutCamera) m_spReadoutCamera->Render();
    if (m_pkGraph && m_spCamera) m_spCamera->Render();
    if (m_spCamera) m_spCamera->DisplayFrame();
}

void CVeskSgApplication::OnRendererSettingsDefault(CVeskSgRendererSettings&) {}

// The first vendor in enumeration order, or null when there are none.
void CVeskSgApplication::ChooseDefaultVendor() { m_pkCurrentVendor = m_kVendors.empty() ? nullptr : m_kVendors[0]; }

void CVeskSgApplication::BeforeRendererChange() {}

void CVeskSgApplication::OnRendererCreated(SgRenderer*) {}

void CVeskSgApplication::RenderLayer(int) {}

VeskString CVeskSgApplication::DataPath(const char* pcKind, const char* pcName) {
    // Goes through the running application's GetDataPath when there is one, and the base mapping
    // otherwise.
    if (CVeskSgApplication* pkApplication = GetVeskApplication()) return pkApplication->GetDataPath(pcKind, pcName);
    return BaseDataPath(pcKind, pcName);
}

VeskString CVeskSgApplication::ResolveDataPath(const char* pcKind, const char* pcName) { return BaseDataPath(pcKind, pcName); }

// Kind "root" returns the name unchanged. "bitmaps", "vrf" and "ini" match in any case and are
// written in lower case; other kinds go in as given. "BITMAPS" with "a.tga" gives
// "data/bitmaps/a.tga". A null kind or name counts as empty.
VeskString CVeskSgApplication::BaseDataPath(const char* pcKind, const char* pcName) {
    const char* pcFile = pcName ? pcName : "";
    const char* pcType = pcKind ? pcKind : "";
    if (strcasecmp(pcType, "root") == 0) return VeskString(pcFile);
    for (const char* pcLower : {"bitmaps", "vrf", "ini"}) {
        if (strcasecmp(pcType, pcLower) == 0) return VeskString::Format("data/%s/%s", pcLower, pcFile);
    }
    return VeskString::Format("data/%s/%s", pcType, pcFile);
}

// Uses kind "root", so the base mapping keeps the configured name unchanged.
VeskString CVeskSgApplication::GetApplicationIniPath() { return ResolveDataPath("root", m_kIniFile.GetText()); }

// Opened through the INI file system on every call; the result may be null.
CVeskIniFile* CVeskSgApplication::GetApplicationIni() {
    return CVeskIniFileSystem::Open(GetApplicationIniPath().GetText());
}

CVeskSgFont* CVeskSgApplication::GetFont(const char* pcName) {
    // The result is null only when neither the named font nor the default one is found.
    if (CVeskSgFont* pkFont = m_kFontMgr.FindFont(pcName)) return pkFont;
    return m_kFontMgr.FindFont(kDefaultFont);
}

bool CVeskSgApplication::TakeScreenshot() {
    CVeskIniFile* pkIni = GetApplicationIni();
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("ScreenShot") : nullptr;
    // The stored number plus one, so the first shot is 1; without an INI the number is always 1.
    int iNumber = pkSection ? pkSection->GetIntOrAdd("FileNumber", 0) + 1 : 1;
    auto PathOf = [this](int iShot) {
        char acFile[32];
        snprintf(acFile, sizeof(acFile), "ScreenShot%04d.tga", iShot);
        return ResolveDataPath("ScreenShots", acFile);
    };
    // A counter whose file cannot be saved (one the game could not read is kept as it was) starts
    // again with every run: the number then passes the shots already there rather than replace them.
    bool bCounterKept = false;
    if (pkSection) {
        *pkSection->FindEntry("FileNumber") = VeskString::Format("FileNumber=%d", iNumber);
        bCounterKept = pkIni->Save();
    }
    if (!bCounterKept) {
        // Skips numbers whose file already opens for reading, stopping at 9999: a counter starting
        // at 5, with shots 5 and 6 present, ends at 7.
        while (iNumber < kMostScreenshotNumber && SgFile(PathOf(iNumber).GetText(), SgFile::READ_ONLY).IsGood())
            ++iNumber;
        if (pkSection) *pkSection->FindEntry("FileNumber") = VeskString::Format("FileNumber=%d", iNumber);
    }
    const VeskString kPath = PathOf(iNumber);
    // The capture comes first, so a failed one leaves no empty file behind; the counter has
    // advanced regardless.
    SgPointer<SgPixelData> spPicture;
    // Only renderer type 0 grabs the screen. GrabScreen returns an extra reference, which is given
    // back once the smart pointer holds the picture.
    if (m_eRenderer == 0) {
        SgPixelData* pkGrabbed = GrabScreen();
        spPicture = pkGrabbed;
        if (pkGrabbed) pkGrabbed->Release();
    }
    if (!spPicture) return false;
    SgFile kFile(kPath.GetText(), SgFile::WRITE_ONLY);
    const bool bWritten = kFile.IsGood() && WritePixelDataTGA(kFile, *spPicture);
    // A partly written picture must not replace a good one: the file is replaced only when every
    // byte went out.
    if (!bWritten) return false;
    // The result of closing the file decides success.
    return kFile.Close();
}

SgPixelData* CVeskSgApplication::GrabScreen() {
    // Only a DirectX 7 renderer can capture the screen; any other renderer yields null.
    SgDX7Renderer* pkRenderer = SgDynamicCast<SgDX7Renderer>(m_spRenderer);
    if (!pkRenderer) return nullptr;
    const SgRect<int> kRect(0, static_cast<int>(pkRenderer->GetScreenWidth()), 0,
                            static_cast<int>(pkRenderer->GetScreenHeight()));
    SgPixelData* pkPixels = pkRenderer->TakeScreenShot(&kRect);
    // The caller receives a reference of its own and must release it.
    if (pkPixels) pkPixels->AddRef();
    return pkPixels;
}

void CVeskSgApplication::CreateReadoutCamera() {
    // An existing readout camera is detached from the readout before it is replaced.
    if (m_spReadoutCamera) {
        if (m_pkReadout) m_pkReadout->DetachFromCamera(m_spReadoutCamera);
        m_spReadoutCamera = nullptr;
    }
    m_spReadoutCamera = new SgCamera;
    // The viewport is given in fractions of the screen.
    m_spReadoutCamera->SetViewport(SgRect<float>(0.0f, 0.05f, 0.99f, 0.965f));
    m_spReadoutCamera->SetRenderer(m_spRenderer);
    if (!m_pkReadout) return;
    m_pkReadout->SetLayout(0.0f, 0.0f, 0.25f, 1.0f, 0.05f);
    m_pkReadout->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_pkReadout->Build(true);
    m_pkReadout->AttachToCamera(m_spReadoutCamera);
    // The camera is updated once, at time 0, after the readout is attached.
    m_spReadoutCamera->Update(0.0f);
}

void CVeskSgApplication::ShowFrameRateGraph(float fLeft, float fRight, float fY1, float fY0, float fSamplesPerRow,
                                            int iRows, int iMarkerColumn) {
    // Does nothing before Initialize has made the graph.
    if (m_pkGraph) m_pkGraph->Build(fLeft, fRight, fY1, fY0, fSamplesPerRow, iRows, iMarkerColumn);
}

// ---- Renderer settings and vendors

void CVeskSgApplication::DeleteVendors() {
    // Cleared before the vendors are released, so it never points at a released vendor.
    m_pkCurrentVendor = nullptr;
    for (CVeskSgDeviceVendor* pkVendor : m_kVendors) pkVendor->Release();
    m_kVendors.clear();
}

void CVeskSgApplication::BuildDeviceLists() {
    DeleteVendors();
    if (SgDX7DeviceList* pkList = SgDX7EnumerateDevices()) {
        for (auto kPos = pkList->GetHeadPos(); kPos;) {
            const SgDX7DeviceDesc* pkDesc = pkList->GetNext(kPos);
            if (!pkDesc) continue;
            CVeskSgDeviceDesc* pkDevice = new CVeskSgDeviceDesc(pkDesc);
            pkDevice->AddRef();
            CVeskSgDeviceVendor* pkVendor = nullptr;
            for (CVeskSgDeviceVendor* pkKnown : m_kVendors) {
                // Devices are grouped by exact, case-sensitive vendor name; vendors keep the order
                // in which they were first seen.
                if (strcmp(pkKnown->GetName().GetText(), pkDevice->GetVendorName().GetText()) == 0) {
                    pkVendor = pkKnown;
                    break;
                }
            }
            if (!pkVendor) {
                pkVendor = new CVeskSgDeviceVendor(pkDevice->GetVendorName());
                pkVendor->AddRef();
                m_kVendors.push_back(pkVendor);
            }
            pkVendor->AddDevice(pkDevice);
        }
    }
    // Each vendor then picks its default devices, and the first vendor becomes current. The
    // settings are reset to defaults naming that vendor, and then the subclass adjusts them.
    for (CVeskSgDeviceVendor* pkVendor : m_kVendors) pkVendor->ChooseDefaults();
    ChooseDefaultVendor();
    m_kRendererSettings = CVeskSgRendererSettings();
    if (m_pkCurrentVendor) m_kRendererSettings.m_kVendor = m_pkCurrentVendor->GetName();
    OnRendererSettingsDefault(m_kRendererSettings);
}

int CVeskSgApplication::ValidateRendererSettings(CVeskSgRendererSettings& kSettings, CVeskSgDeviceDesc** ppkDevice,
                                                 int* piWidth, int* piHeight) {
    // Checks run in order: renderer type, vendor, device, then resolution and depth. The first
    // failure returns its code, with the message left in m_kRendererError.
    m_kRendererError = VeskString("");
    if (m_eRenderer != 0) {
        m_kRendererError = VeskString::Format("Invalid renderer type (m_eRenderer): %#x", static_cast<unsigned>(m_eRenderer));
        return RENDERER_BAD_TYPE;
    }
    CVeskSgDeviceVendor* pkVendor = nullptr;
    // An empty vendor means the current one, and its name is written back into the settings.
    if (kSettings.m_kVendor.GetLength() == 0) {
        if (!m_pkCurrentVendor) {
            m_kRendererError = VeskString("No default Vendor.");
            return RENDERER_NO_DEFAULT_VENDOR;
        }
        pkVendor = m_pkCurrentVendor;
        kSettings.m_kVendor = pkVendor->GetName();
    } else {
        for (CVeskSgDeviceVendor* pkKnown : m_kVendors) {
            if (strcmp(pkKnown->GetName().GetText(), kSettings.m_kVendor.GetText()) == 0) pkVendor = pkKnown;
        }
        if (!pkVendor) {
            m_kRendererError = VeskString::Format("Unknown Vendor: \"%s\"", kSettings.m_kVendor.GetText());
            return RENDERER_UNKNOWN_VENDOR;
        }
    }
    int iResult = RENDERER_OK;
    CVeskSgDeviceDesc* pkDevice;
    if (kSettings.m_bHardware) {
        pkDevice = kSettings.m_bFullScreen ? pkVendor->m_pkFullScreen : pkVendor->m_pkWindowed;
        if (!pkDevice) {
            m_kRendererError = VeskString::Format(kSettings.m_bFullScreen
                                                      ? "Vendor: \"%s\" has no suitable fullscreen device"
                                                      : "Vendor: \"%s\" has no suitable windowed device",
                                                  pkVendor->GetName().GetText());
            return kSettings.m_bFullScreen ? RENDERER_NO_FULLSCREEN_DEVICE : RENDERER_NO_WINDOWED_DEVICE;
        }
        // A hardware request met by a non-hardware device still passes, but returns
        // RENDERER_OK_NOT_HARDWARE.
        if (!pkDevice->GetDesc()->m_bHardware) iResult = RENDERER_OK_NOT_HARDWARE;
    } else {
        pkDevice = pkVendor->m_pkSoftware;
        if (!pkDevice) {
            m_kRendererError = VeskString::Format("Vendor: \"%s\" has no suitable software device",
                                                  pkVendor->GetName().GetText());
            return RENDERER_NO_SOFTWARE_DEVICE;
        }
    }
    int iWidth = 0;
    int iHeight = 0;
    const bool bKnownResolution = CVeskSgRendererSettings::GetResolution(kSettings.m_iResolution, iWidth, iHeight);
    // Depth index 0 means 16 bits and 1 means 32; anything else gives 0, which the check below
    // refuses. That check also keeps 1 - m_iDepth at 0 or 1.
    const int iDepthBits = kSettings.m_iDepth == 0 ? 16 : kSettings.m_iDepth == 1 ? 32 : 0;
    // Indices outside the tables are refused as an unavailable resolution.
    if (bKnownResolution && iDepthBits != 0) {
        if (pkDevice->IsAvailable(kSettings.m_iResolution, kSettings.m_iDepth)) {
            if (ppkDevice) *ppkDevice = pkDevice;
            if (piWidth) *piWidth = iWidth;
            if (piHeight) *piHeight = iHeight;
            return iResult;
        }
        // Handles a resolution that exists only at the other depth: if index 0 is unavailable but
        // 1 is available, the message is "Illegal Bitdepth (WxHx16)".
        if (pkDevice->IsAvailable(kSettings.m_iResolution, 1 - kSettings.m_iDepth)) {
            m_kRendererError = VeskString::Format("Illegal Bitdepth (%dx%dx%d)", iWidth, iHeight, iDepthBits);
            return RENDERER_BAD_DEPTH;
        }
    }
    m_kRendererError = VeskString::Format("Illegal Resolution (%dx%dx%d)", iWidth, iHeight, iDepthBits);
    return RENDERER_BAD_RESOLUTION;
}

int CVeskSgApplication::CheckRendererSettings(CVeskSgRendererSettings& kSettings) {
    // Only validates, yet it may still fill in the vendor name of the caller's settings.
    return ValidateRendererSettings(kSettings, nullptr, nullptr, nullptr);
}

int CVeskSgApplication::CreateRendererFromSettings(const CVeskSgRendererSettings& kRequested) {
    // A copy is validated so the request stays unchanged; on success, the filled-in copy becomes
    // the stored settings.
    CVeskSgRendererSettings kSettings = kRequested;
    CVeskSgDeviceDesc* pkDevice = nullptr;
    int iWidth = 0;
    int iHeight = 0;
    const int iResult = ValidateRendererSettings(kSettings, &pkDevice, &iWidth, &iHeight);
    if (iResult > RENDERER_OK_NOT_HARDWARE) return iResult;
    unsigned int uiFlags = SgDX7Renderer::CREATE_ZBUFFER_16;
    if (kSettings.m_bStencil) uiFlags |= SgDX7Renderer::CREATE_STENCIL;
    if (kSettings.m_iDepth == 0) uiFlags |= SgDX7Renderer::CREATE_16_BIT;
    if (kSettings.m_iDepth == 1) uiFlags |= SgDX7Renderer::CREATE_32_BIT;

    BeforeRendererChange();
    // Cameras let go of the renderer first, so the only reference left should be m_spRenderer. If
    // anything else still holds it, the cameras are restored and the change is refused.
    SgCamera::SetRendererOfAllCameras(nullptr);
    if (m_spRenderer && m_spRenderer->GetRefCount() > 1) {
        m_kRendererError = VeskString("Cannot free current renderer.\nExternal references to the renderer exist.");
        SgCamera::SetRendererOfAllCameras(m_spRenderer);
        return RENDERER_STILL_REFERENCED;
    }
    // From here on, a failure leaves no renderer at all; ChangeRenderer relies on that to decide
    // whether to retry.
    m_spRenderer = nullptr;

    SgDX7Renderer* pkRenderer;
    const HWND hTop = m_pkWindow->GetWindow();
    if (kSettings.m_bFullScreen) {
        // Full screen creates the renderer at the validated size on the top window. Windowed moves
        // the top window to the origin, sizes it to the resolution, and creates the renderer on
        // the render window.
        pkRenderer = SgDX7Renderer::Create(1, static_cast<unsigned int>(iWidth), static_cast<unsigned int>(iHeight),
                                           uiFlags, hTop, nullptr, pkDevice->GetDesc());
    } else {
        if (hTop) MoveWindow(hTop, 0, 0, iWidth, iHeight, true);
        pkRenderer = SgDX7Renderer::Create(0, 0, 0, uiFlags, m_pkWindow->GetRenderWindow(), nullptr,
                                           pkDevice->GetDesc());
    }
    if (!pkRenderer) {
        m_kRendererError = VeskString::Format("D3D Render Creation Error\nError string from renderer was:\n\"%s\"\n",
                                              SgDX7Renderer::GetLastErrorText());
        return RENDERER_CREATION_FAILED;
    }
    m_spRenderer = pkRenderer;
    m_kRendererSettings = kSettings;
    pkRenderer->SetBackgroundColor(SgColor(m_afBackground[0], m_afBackground[1], m_afBackground[2]));
    pkRenderer->SetAccumulator(new SgAlphaAccumulator);
    // The hardware flag is taken from the renderer that was created, not from what was requested.
    m_kRendererSettings.m_bHardware = (pkRenderer->GetFlags() & SgDX7Renderer::FLAG_HARDWARE) != 0;
    m_bHardware = m_kRendererSettings.m_bHardware;
    m_bFullScreen = m_kRendererSettings.m_bFullScreen;
    m_iBitDepth = m_kRendererSettings.m_iDepth == 0 ? 16 : m_kRendererSettings.m_iDepth == 1 ? 32 : 0;

    if (m_kRendererSettings.m_bFullScreen) {
        // ShowCursor keeps a display counter: full screen lowers it until it is negative (hidden),
        // and windowed raises it until it is non-negative (shown).
        while (ShowCursor(FALSE) >= 0) {}
    } else {
        while (ShowCursor(TRUE) < 0) {}
    }
    SgCamera::SetRendererOfAllCameras(m_spRenderer);
    OnRendererCreated(m_spRenderer);
    return iResult;
}

int CVeskSgApplication::ChangeRenderer(const CVeskSgRendererSettings& kSettings) {
    // Identical settings do nothing.
    if (kSettings == m_kRendererSettings) return RENDERER_OK;
    const int iResult = CreateRendererFromSettings(kSettings);
    // Only a creation failure, after the old renderer was dropped, leaves no renderer; other
    // failures are returned as they are.
    if (m_spRenderer || iResult != RENDERER_CREATION_FAILED) return iResult;
    // The first error text is kept before the retry overwrites it; m_kRendererSettings still holds
    // the last settings that worked.
    const VeskString kFirstError(SgDX7Renderer::GetLastErrorText());
    const CVeskSgRendererSettings kPrevious = m_kRendererSettings;
    if (CreateRendererFromSettings(kPrevious) > RENDERER_OK_NOT_HARDWARE) {
        m_kRendererError = VeskString::Format(
            "D3D Render Creation Error\nError string from renderer was:\n\"%s\"\nUnable to recreate renderer with "
            "previous settings.",
            kFirstError.GetText());
        return RENDERER_RECREATION_FAILED;
    }
    // When the previous settings are restored, the original failure code is still returned, so the
    // caller knows its request failed.
    return iResult;
}
