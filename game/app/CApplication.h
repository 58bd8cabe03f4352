#pragma once
// The game's application object: the framework application with the sound manager, the data
// manager, the game clock and game time, the render options, the data sources mounted by start
// mode, the game's start-up and shutdown, the per-frame game update and the render passes of the
// state tree. One exists per process; GetApplication returns it.
//
// The first frame draws nothing of the state tree and skips the sound update until some state has
// read the game time: the game time counts as stale until then, and its first read ticks the
// clock a second time in that frame.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppGameTime.h"
#include "game/app/CAppState.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "shell/CVeskSgApplication.h"

class CVeskGameClock;
class CVeskIniFile;
class CVeskSgCamera;

class CApplication : public CVeskSgApplication {
public:
    // The longest step of the game clock, seconds.
    static constexpr float kMaxClockStep = 1.0f;

    // Start mode 0 to 3 chooses the data sources (3: the folder of the program, then the image
    // archive "<image base>.img" beside it); the image base name also names that archive.
    CApplication(int iStartMode, const char* pcName, const char* pcImageBaseName, const char* pcIniFile);
    ~CApplication() override;

    static CApplication* GetApplication();

    // The game-time record; refreshed first when asked or while it is stale.
    CAppGameTime* GetGameTime(bool bRefresh);
    // One tick of the game clock, copied into the record.
    void RefreshGameTime();

    // Every key is handled here, so the shell's debug keys are off: the game's input goes through
    // the action handlers of its states.
    bool OnKeyDown(CVeskInputDevice* pkKeyboard, CVeskIOProperty* pkKey) override;
    // The device dialog with [RenderOptionsPC] "ShowDialog", else the stored settings; then the
    // environment-mapping space, mipmapping by default off and a sorting alpha accumulator.
    bool CreateRenderer() override;
    bool InitializeGame() override;
    // The shell's per-frame update is the game update.
    void Update() override { UpdateFrame(); }
    void UpdateFrame();
    void RenderLayer(int iPass) override;
    virtual void ShutdownGame();
    // The root state the game starts with when none is set; a CAppStateNull here.
    virtual CVeskRCPtr<CAppState> CreateRootState();
    virtual void InitData();
    virtual void InitInput();
    virtual void InitSound();
    virtual void ShutdownData();
    virtual void ShutdownInput();
    virtual void ShutdownSound();

    // The INI file of that name and data kind from the INI cache, with a reference for the
    // caller; empty when the file is missing.
    static CVeskRCPtr<CVeskIniFile> GetAppIniFile(const char* pcFileName, const char* pcKind);
    // The physics template of a car model's file; empty without a physics section.
    static VeskString GetVehiclePhysicsTemplateName(const char* pcModelName, int iVariant);
    // The frustum every race camera starts from: 1 x 0.75 at distance 1, the far plane kept, the
    // near plane far / 10000 unless already larger, and at least 0.1.
    static void SetCameraStandardFrustum(CVeskSgCamera* pkHolder);

    int GetStartMode() const { return m_iWord; }
    CAppSoundManager& GetSoundManager() { return m_kSoundManager; }
    CAppDataManager& GetDataManager() { return m_kDataManager; }
    CVeskGameClock* GetGameClock() const { return m_pkGameClock; }
    CAppState* GetRootState() const { return m_spRootState.Get(); }
    // A root set before start-up is kept by InitializeGame in place of CreateRootState's.
    void SetRootState(CAppState* pkState) { m_spRootState = pkState; }
    bool IsGameTimeStale() const { return m_bGameTimeStale; }
    bool IsMipMapByDefault() const { return m_bMipMapByDefault; }
    bool IsWorldSpaceEnvMapping() const { return m_bWorldSpaceEnvMapping; }
    bool IsShowDialog() const { return m_bShowDialog; }
    bool IsScreenShotMode() const { return m_bScreenShotMode; }
    bool IsSoundDisabled() const { return m_bSoundDisabled; }
    bool IsScreenShotEnabled() const { return m_bScreenShotEnabled; }

    // The frame-rate graph's rectangle (unit screen coordinates) and its values.
    static constexpr float kGraphLeft = 0.9f;
    static constexpr float kGraphRight = 1.0f;
    static constexpr float kGraphTop = 0.1f;
    static constexpr float kGraphBottom = 0.0f;
    static constexpr float kGraphSamplesPerRow = 5.0f;
    static constexpr int kGraphRows = 16;
    static constexpr int kGraphMarker = 20;

private:
    void MountDataSources(const char* pcImageBaseName);
    void ReadGeneralSettings(CVeskIniFile* pkIni);
    void ReadPhysicsOptions(CVeskIniFile* pkIni);
    void ReadRenderOptions(CVeskIniFile* pkIni);

    CAppSoundManager m_kSoundManager;
    CAppDataManager m_kDataManager;
    bool m_bMipMapByDefault = false;
    bool m_bWorldSpaceEnvMapping = true;
    bool m_bShowDialog = false;
    CAppGameTime m_kGameTime;
    CVeskGameClock* m_pkGameClock = nullptr;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskRCPtr<CAppState> m_spRootState;
    bool m_bGameTimeStale = true;
    bool m_bScreenShotMode = false;
    bool m_bSoundDisabled = false;
    bool m_bScreenShotEnabled = false;
    // The texture-quality rule reads the overrides through this name, which it does not copy.
    VeskString m_kIniPath;
};

inline CApplication* GetApplication() { return CApplication::GetApplication(); }
