#pragma once
// The framework's application base: the application INI and the data folders every subsystem
// finds its files through, start-up in four stages with hooks for the game (settings, fonts, game
// start), the per-frame update and render order, the renderer created silently from a settings
// record with device vendors, the frame-rate readout and graph, and screenshots.
//
// Its renderer never comes from the device dialog: CreateRenderer always takes the settings path.
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgFontMgr.h"
#include "shell/CVeskSgFontTextMgr.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgRendererSettings.h"
#include "shell/CVeskSgScreenBitmapList.h"
#include "shell/CVeskSgTextWindow.h"
#include "shell/SgApplication.h"

class CVeskIniFile;
class CVeskSgFrameRateGraph;
class SgFrameRateReadout;

class CVeskSgApplication : public SgApplication {
public:
    // Debug keys (key indices of the keyboard).
    enum : int { KEY_ESCAPE = 0, KEY_S = 30, KEY_GRAVE = 40, KEY_X = 44 };

    CVeskSgApplication(int iWord, const char* pcTitle, const char* pcIniFile, int iWidth, int iHeight);
    // Saves the application INI first, so settings written during the run persist, then lets go
    // of the graph, the INI cache, the vendors, the geometry cache, the readout and the fonts.
    ~CVeskSgApplication() override;

    // The current application as a framework application (null when none).
    static CVeskSgApplication* GetVeskApplication();

    // Stage 1: device lists, default settings, LoadSettings, AfterSettings; stage 2: the engine
    // application's start; stage 3: fonts, the frame-rate graph, InitializeGame.
    bool Initialize() override;
    // Escape ends the program, S takes a screenshot, ` and X are swallowed.
    bool OnKeyDown(CVeskInputDevice* pkKeyboard, CVeskIOProperty* pkKey) override;
    // The engine application's idle step, then Update and Render.
    void OnIdle() override;
    // The renderer from the current settings, never through the dialog.
    bool CreateRenderer() override;

    virtual void LoadFonts(CVeskSgFontMgr& kFonts);
    virtual bool AfterSettings();
    virtual bool InitializeGame();
    virtual bool LoadSettings(CVeskIniFile* pkIni);
    virtual void Update();
    virtual void Render();
    virtual void OnRendererSettingsDefault(CVeskSgRendererSettings& kSettings);
    // The first vendor of the list becomes the current one.
    virtual void ChooseDefaultVendor();
    virtual void BeforeRendererChange();
    virtual void OnRendererCreated(SgRenderer* pkRenderer);
    virtual void RenderLayer(int iPass);
    // "root": the name; "bitmaps", "vrf", "ini": under data/ in lower case; any other kind K:
    // "data/K/name" with K as written. Kinds compare ignoring case.
    virtual VeskString ResolveDataPath(const char* pcKind, const char* pcName);

    VeskString GetDataPath(const char* pcKind, const char* pcName) { return ResolveDataPath(pcKind, pcName); }
    // The current application's path for the data; without an application the base rule above.
    static VeskString DataPath(const char* pcKind, const char* pcName);
    VeskString GetApplicationIniPath();
    // From the INI cache (created empty when missing); no reference for the caller.
    CVeskIniFile* GetApplicationIni();
    // The font of that name ignoring case, else "deffont", else null.
    CVeskSgFont* GetFont(const char* pcName);

    // Advances and saves [ScreenShot] FileNumber, then writes ScreenShot%04d.tga into the
    // screenshot folder; the file is written only when a picture was taken.
    bool TakeScreenshot();
    // The whole framebuffer with a reference, or null without a Direct3D renderer. Virtual so that
    // a test can supply the frame.
    virtual SgPixelData* GrabScreen();

    void CreateReadoutCamera();
    void ShowFrameRateGraph(float fLeft, float fRight, float fY1, float fY0, float fSamplesPerRow, int iRows,
                            int iMarkerColumn);

    // Escape ends the program, S takes a screenshot, ` and X are swallowed; other keys are not
    // consumed.
    bool HandleDebugKey(int iKey);

    // ---- Renderer settings and vendors.
    void BuildDeviceLists();
    int ValidateRendererSettings(CVeskSgRendererSettings& kSettings, CVeskSgDeviceDesc** ppkDevice, int* piWidth,
                                 int* piHeight);
    int CheckRendererSettings(CVeskSgRendererSettings& kSettings);
    int CreateRendererFromSettings(const CVeskSgRendererSettings& kSettings);
    // Applies new settings; when creation fails with no renderer left, the previous settings are
    // created again (code 12 when that fails too).
    int ChangeRenderer(const CVeskSgRendererSettings& kSettings);

    const VeskString& GetRendererErrorText() const { return m_kRendererError; }
    const CVeskSgRendererSettings& GetRendererSettings() const { return m_kRendererSettings; }
    CVeskSgRendererSettings& GetRendererSettings() { return m_kRendererSettings; }
    int GetVendorCount() const { return static_cast<int>(m_kVendors.size()); }
    CVeskSgDeviceVendor* GetVendor(int i) const { return m_kVendors[static_cast<size_t>(i)]; }
    CVeskSgDeviceVendor* GetCurrentVendor() const { return m_pkCurrentVendor; }
    void SetCurrentVendor(CVeskSgDeviceVendor* pkVendor) { m_pkCurrentVendor = pkVendor; }

    const VeskString& GetTitle() const { return m_kTitle; }
    const VeskString& GetIniFileName() const { return m_kIniFile; }
    CVeskSgFontMgr& GetFontMgr() { return m_kFontMgr; }
    // Scene-file objects shared across the run (made with the application, released at its end).
    CVeskSgGeometryCache* GetGeometryCache() const { return m_spGeometryCache.Get(); }
    CVeskSgFontTextMgr& GetFontTextMgr() { return m_kFontTextMgr; }
    // On-screen messages; whoever writes to the window also draws it.
    CVeskSgTextWindow* GetTextWindow() const { return m_spTextWindow.Get(); }
    CVeskSgScreenBitmapList& GetScreenBitmapList() { return m_kScreenBitmaps; }
    CVeskSgFrameRateGraph* GetFrameRateGraph() const { return m_pkGraph; }
    SgCamera* GetReadoutCamera() const { return m_spReadoutCamera; }
    SgFrameRateReadout* GetFrameworkReadout() const { return m_pkReadout; }

protected:
    // "root": the name; "bitmaps", "vrf", "ini": under data/ in lower case; any other kind K:
    // "data/K/name" with K as written.
    static VeskString BaseDataPath(const char* pcKind, const char* pcName);
    void SetRendererError(const VeskString& kText) { m_kRendererError = kText; }
    void DeleteVendors();

    VeskString m_kTitle;
    VeskString m_kIniFile;
    CVeskSgFontMgr m_kFontMgr;
    CVeskRCPtr<CVeskSgGeometryCache> m_spGeometryCache;
    CVeskSgFontTextMgr m_kFontTextMgr{0};
    CVeskRCPtr<CVeskSgTextWindow> m_spTextWindow{new CVeskSgTextWindow(0)};
    CVeskSgScreenBitmapList m_kScreenBitmaps;
    CVeskSgFrameRateGraph* m_pkGraph = nullptr;
    SgPointer<SgCamera> m_spReadoutCamera;
    SgFrameRateReadout* m_pkReadout = nullptr;
    std::vector<CVeskSgDeviceVendor*> m_kVendors;
    CVeskSgDeviceVendor* m_pkCurrentVendor = nullptr;
    VeskString m_kRendererError;
    CVeskSgRendererSettings m_kRendererSettings;
};

inline CVeskSgApplication* GetVeskApplication() { return CVeskSgApplication::GetVeskApplication(); }
