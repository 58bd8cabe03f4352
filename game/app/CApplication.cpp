/*
 * Builds and runs the game's application object. The constructor links the game time and the
 * global data state to this object, mounts data sources by start mode and reads the general,
 * physics and render settings from the application INI. It then installs the texture-quality and
 * DX7 texture hooks, which read the stored INI path. Each frame, UpdateFrame ticks the clock,
 * feeds the sound manager and drives the root state through input, update and post-update, asking
 * the main window to quit once the root state finishes; RenderLayer draws its passes. The
 * destructor saves the INI, runs the shutdown stages and removes the hooks, clearing the
 * data-state link only while it still points here.
 */
#include "game/app/CApplication.h"

#include <algorithm>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CApplicationState.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/gamedata/CAppDataState.h"
#include "game/objects/CVeskGameClock.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/vehicles/CVehicleType.h"
#include "input/CVeskDirectInputDevice.h"
#include "platform/win32/Win32Cursor.h"
#include "shell/CVeskSgCamera.h"
#include "shell/SgAppRunner.h"

namespace {

// The mount prefix under which every data source in this file is registered.
constexpr const char* kFilePrefix = "file:";

// A string entry's value as a truth value, the entry added with the default when missing.
bool ReadBoolEntry(CVeskIniSection* pkSection, const char* pcKey, const char* pcDefault) {
    // The get-or-add call writes the default into the section when the key is missing; if it still
    // yields null, the default text itself is parsed, so the result is the same either way.
    const VeskString* pkEntry = pkSection->GetOrAddStringEntry(pcKey, pcDefault);
    return VeskIniEntryValue(pkEntry ? *pkEntry : VeskString(pcDefault)).ToBool();
}

}  // namespace

CApplication::CApplication(int iStartMode, const char* pcName, const char* pcImageBaseName, const char* pcIniFile)
    : CVeskSgApplication(iStartMode, pcName, pcIniFile, 640, 480) {
    m_kGameTime.m_pkApplication = this;
    // The destructor clears this link only while it still points at this object, so it never wipes
    // a link set by another application.
    CAppDataState::Get().m_pkApplicationManager = &m_kDataManager;
    // A null base name becomes empty, so mode 0 would mount the archive "host0:./.img".
    MountDataSources(pcImageBaseName ? pcImageBaseName : "");

    CVeskIniFile* pkIni = GetApplicationIni();
    // ReadGeneralSettings runs first because it also creates the game clock, even when there is no
    // INI.
    ReadGeneralSettings(pkIni);
    ReadPhysicsOptions(pkIni);
    ReadRenderOptions(pkIni);

    m_kIniPath = GetApplicationIniPath();
    // m_kIniPath is filled before the pointer is handed over, and it must stay alive until the
    // destructor uninstalls the rule.
    SgTextureQuality::SetApplicationIni(m_kIniPath.GetText());
    SgTextureQuality::Install(::GetTextureReductionFactor);
    SgDX7TextureHooks::Install(IsTextureTooLarge, GetTextureLevelSkip);
}

CApplication::~CApplication() {
    // The INI cache does not keep a file that nobody holds: letting go of the last reference
    // would throw away what was added to it since it was last saved, before the shell writes it
    // back.
    if (m_spIni.IsValid()) m_spIni->Save();
    // The root state is released both before and after ShutdownGame; the renderer is dropped
    // before the data, input and sound stages shut down.
    m_spIni.Release();
    m_spRootState.Release();
    m_spRenderer = nullptr;
    ShutdownGame();
    delete m_pkGameClock;
    m_pkGameClock = nullptr;
    m_spRootState.Release();
    CPhysicsDataSet::Release();
    SgDX7TextureHooks::Reset();
    // The texture hooks go before the members are destroyed, so the quality rule never reads
    // m_kIniPath after it is gone.
    SgTextureQuality::Install(nullptr);
    SgTextureQuality::SetApplicationIni(nullptr);
    CAppDataState& kDataState = CAppDataState::Get();
    if (kDataState.m_pkApplicationManager == &m_kDataManager) kDataState.m_pkApplicationManager = nullptr;
}

// Null when the current shell application is not a CApplication.
CApplication* CApplication::GetApplication() { return dynamic_cast<CApplication*>(SgApplication::GetCurrent()); }

// ---- Construction

void CApplication::MountDataSources(const char* pcImageBaseName) {
    // Builds "<folder><base>.img"; for example "cdrom0:\" with "Pelvor" gives
    // "cdrom0:\Pelvor.img".
    const auto kImage = [pcImageBaseName](const char* pcFolder) {
        return VeskString::Format("%s%s.img", pcFolder, pcImageBaseName);
    };
    // m_iWord is the start mode; modes 0 to 2 mount the archive before the folder and mode 3 the
    // folder first, while any other mode mounts nothing and leaves the write setting untouched.
    switch (m_iWord) {
        case 0:
        case 2:
            CApplicationState::SetWriteAllowed(true);
            CApplicationState::AddImage(kFilePrefix, kImage("host0:./").GetText());
            CApplicationState::AddFolder(kFilePrefix, "host0:./");
            break;
        case 1:
            // Mode 1 mounts from the CD drive with writing off.
            CApplicationState::SetWriteAllowed(false);
            CApplicationState::AddImage(kFilePrefix, kImage("cdrom0:\\").GetText());
            CApplicationState::AddFolder(kFilePrefix, "cdrom0:\\");
            break;
        case 3:
            // The folder resolves in the data roots; an archive that is not there is skipped.
            CApplicationState::AddFolder(kFilePrefix, ".\\");
            CApplicationState::AddImage(kFilePrefix, kImage(".\\").GetText());
            CApplicationState::SetWriteAllowed(true);
            break;
        default:
            break;
    }
}

void CApplication::ReadGeneralSettings(CVeskIniFile* pkIni) {
    m_spIni = pkIni;
    // The clock is made before the null-INI return, so RefreshGameTime has a clock even without
    // settings.
    m_pkGameClock = new CVeskGameClock(kMaxClockStep);
    if (!pkIni) return;
    CVeskIniSection* pkGeneral = pkIni->GetOrAddSection("General");
    m_bScreenShotMode = pkGeneral->GetBoolOrAdd("ScreenShotMode", false);
    m_bScreenShotEnabled = pkGeneral->GetBoolOrAdd("EnableScreenShot", false);
    // Start mode 0 runs without sound whatever the file says.
    m_bSoundDisabled = m_iWord == 0 ? true : pkGeneral->GetBoolOrAdd("DisableSound", false);
}

void CApplication::ReadPhysicsOptions(CVeskIniFile* pkIni) {
    CPhysicalGlobalOptions* pkOptions = CPhysicalGlobalOptions::Create();
    // The options object is created even without an INI; it is only read when both exist.
    if (pkOptions && pkIni) pkOptions->Read(pkIni);
}

void CApplication::ReadRenderOptions(CVeskIniFile* pkIni) {
    // Without an INI the flags keep their member defaults: mipmapping off, world-space mapping on,
    // dialog off; with an INI but no "MipMapByDefault" key, the default "1" turns mipmapping on.
    if (!pkIni) return;
    m_bMipMapByDefault = ReadBoolEntry(pkIni->GetOrAddSection("RenderOptionsGeneral"), "MipMapByDefault", "1");
    CVeskIniSection* pkPC = pkIni->GetOrAddSection("RenderOptionsPC");
    m_bWorldSpaceEnvMapping = ReadBoolEntry(pkPC, "WorldSpaceEnvMapping", "1");
    m_bShowDialog = ReadBoolEntry(pkPC, "ShowDialog", "0");
}

// ---- Game time

CAppGameTime* CApplication::GetGameTime(bool bRefresh) {
    // Clearing the stale flag here is what lets UpdateFrame feed the sound manager and RenderLayer
    // draw.
    if (bRefresh || m_bGameTimeStale) {
        RefreshGameTime();
        m_bGameTimeStale = false;
    }
    return &m_kGameTime;
}

void CApplication::RefreshGameTime() {
    // Without a clock the record keeps its last values.
    if (!m_pkGameClock) return;
    m_pkGameClock->Tick();
    m_kGameTime.m_fCurrentTime = static_cast<float>(m_pkGameClock->GetCurrentTime());
    m_kGameTime.m_fFrameTime = m_pkGameClock->GetFrameStep();
}

// ---- Shell hooks

bool CApplication::OnKeyDown(CVeskInputDevice*, CVeskIOProperty*) { return true; }

bool CApplication::CreateRenderer() {
    if (m_bShowDialog) {
        SgApplication::CreateRenderer();
    } else {
        CVeskSgApplication::CreateRenderer();
    }
    // A failed renderer is logged with the shell's error text, and false stops start-up.
    if (!m_spRenderer) {
        VeskDebugLog(GetRendererErrorText().GetText());
        return false;
    }
    // The sphere-map setting reaches only a DX7 renderer; other renderer types are left as they
    // are.
    if (SgDX7Renderer* pkRenderer = SgDynamicCast<SgDX7Renderer>(m_spRenderer)) {
        pkRenderer->SetSphereMapGenerator(m_bWorldSpaceEnvMapping);
    }
    // The global mipmap default is forced off here whatever m_bMipMapByDefault holds.
    SgTexture::SetMipmapByDefault(false);
    SgAlphaAccumulator* pkAccumulator = new SgAlphaAccumulator;
    pkAccumulator->SetSorting(true);
    m_spRenderer->SetAccumulator(pkAccumulator);
    return true;
}

bool CApplication::InitializeGame() {
    ShowCursor(FALSE);
    InitData();
    InitInput();
    InitSound();
    // Screen-shot mode gets neither the frame-rate graph nor the readout camera.
    if (!m_bScreenShotMode) {
        ShowFrameRateGraph(kGraphLeft, kGraphRight, kGraphTop, kGraphBottom, kGraphSamplesPerRow, kGraphRows,
                           kGraphMarker);
        CreateReadoutCamera();
    }
    if (!m_spRootState.IsValid()) m_spRootState = CreateRootState();
    if (m_spRootState.IsValid()) m_spRootState->Start();
    // Start-up reports success even when no root state could be made.
    return true;
}

void CApplication::UpdateFrame() {
    // The clock ticks every frame, even while the game time is stale.
    RefreshGameTime();
    // Once the flag is clear, GetGameTime(false) returns the record without a second tick.
    if (!m_bGameTimeStale) m_kSoundManager.Update(GetGameTime(false)->m_fFrameTime);
    // The local copy holds a reference, so the root state stays alive through these calls even if
    // m_spRootState is replaced meanwhile.
    const CVeskRCPtr<CAppState> spRoot = m_spRootState;
    if (!spRoot.IsValid()) return;
    spRoot->ProcessInputUnlessFinished();
    spRoot->UpdateUnlessFinished();
    spRoot->PostUpdateUnlessFinished();
    // A finished root is stopped and a quit is posted, but it stays set as the root state.
    if (spRoot->IsFinished()) {
        spRoot->Stop();
        PostQuitToMainWindow();
    }
}

void CApplication::RenderLayer(int iPass) {
    if (m_bGameTimeStale) return;
    const CVeskRCPtr<CAppState> spRoot = m_spRootState;
    if (spRoot.IsValid()) spRoot->RenderUnlessFinished(iPass);
}

CVeskRCPtr<CAppState> CApplication::CreateRootState() { return new CAppStateNull; }

// ---- Start-up and shutdown stages

void CApplication::InitData() { m_kDataManager.Initialize(); }

void CApplication::InitInput() {
    // The window handle is null when there is no application window.
    const HWND hWindow = GetAppWindow() ? GetAppWindow()->GetWindow() : nullptr;
    // Only a DirectInput keyboard is made exclusive; any other keyboard is left as it is.
    if (auto* pkKeyboard = dynamic_cast<CVeskDirectInputDevice*>(GetKeyboard())) pkKeyboard->SetExclusive(hWindow);
}

void CApplication::InitSound() {
    // Disabling comes before Initialize, so a disabled manager is still initialized with the sound
    // groups.
    if (m_bSoundDisabled) m_kSoundManager.Disable();
    CVeskIniFile* pkGroups = CVeskIniFileSystem::GetDefault()->GetFile(GetDataPath("Sound", "SoundGroups.ini"));
    const HWND hWindow = GetAppWindow() ? GetAppWindow()->GetWindow() : nullptr;
    m_kSoundManager.Initialize(pkGroups, hWindow);
}

void CApplication::ShutdownGame() {
    ShutdownData();
    ShutdownInput();
    ShutdownSound();
}

void CApplication::ShutdownData() { m_kDataManager.Shutdown(); }

void CApplication::ShutdownInput() {
    const HWND hWindow = GetAppWindow() ? GetAppWindow()->GetWindow() : nullptr;
    // The keyboard is returned to non-exclusive use before the input manager is reset.
    if (auto* pkKeyboard = dynamic_cast<CVeskDirectInputDevice*>(GetKeyboard())) pkKeyboard->SetNonExclusive(hWindow);
    m_kInputManager.Reset();
}

void CApplication::ShutdownSound() { m_kSoundManager.Shutdown(); }

// ---- Helpers for the rest of the game

CVeskRCPtr<CVeskIniFile> CApplication::GetAppIniFile(const char* pcFileName, const char* pcKind) {
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spFile, DataPath(pcKind, pcFileName));
    return spFile;
}

VeskString CApplication::GetVehiclePhysicsTemplateName(const char* pcModelName, int iVariant) {
    return CVehicleType::GetPhysicsTemplateName(pcModelName, iVariant);
}

void CApplication::SetCameraStandardFrustum(CVeskSgCamera* pkHolder) {
    const CVeskRCPtr<CVeskSgCamera> spHolder = pkHolder;
    SgCamera* pkCamera = spHolder.IsValid() ? spHolder->GetCamera() : nullptr;
    if (!pkCamera) return;
    SgFrustum kFrustum = pkCamera->GetFrustum();
    kFrustum.m_fLeft = -0.5f;
    kFrustum.m_fRight = 0.5f;
    kFrustum.m_fTop = 0.375f;
    kFrustum.m_fBottom = -0.375f;
    // For example, near 0.05 and far 5000 give max(0.05, 0.5) = 0.5; near 0.01 and far 500 give
    // 0.05, raised to 0.1.
    kFrustum.m_fNear = std::max(std::max(kFrustum.m_fNear, kFrustum.m_fFar / 10000.0f), 0.1f);
    pkCamera->SetFrustum(kFrustum);
    pkCamera->InvalidateScreenPolygons();
}
