#pragma once
// The shown simple text menu: centred lines in a bitmap font over a picture, the title in red and
// the items in light blue, the selected one blinking. CSimpleMenuState draws and moves through a
// list of lines; CSimpleMenuDefState makes the lines of a menu definition and finishes once one of
// its action items is chosen.
#include <cstdint>
#include <memory>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"
#include "menus/textmenu/CSimpleMenuDef.h"
#include "menus/textmenu/CSimpleMenuItem.h"
#include "shell/CVeskSgFontMgr.h"
#include "shell/CVeskSgScreenPolyBitmap.h"
#include "shell/CVeskSgTextWindow.h"

class CSimpleMenuState : public CAppState {
public:
    // Lines are this far apart, in screen units.
    static constexpr float kLineStep = 0.06f;
    // The selected line blinks from this frame on.
    static constexpr int kFirstBlinkFrame = 6;

    // Writes the description and the program's build date and time to the error log.
    explicit CSimpleMenuState(const VeskString& kDescription);
    ~CSimpleMenuState() override;

    // The font, the root list with the description, the picture and the input handler.
    void Enter() override;
    void Leave() override;
    // Counts the frame and blinks the selected line at the game time.
    void Update() override;
    // Only in pass 1: the picture, then the shown list.
    void Render(int iPass) override;

    // One frame's count and blink at that game time (Update passes the application's).
    void Animate(float fNow);

    // What Enter reads; set before it.
    void SetFontName(const VeskString& kName) { m_kFontName = kName; }
    void SetBitmapName(const VeskString& kName) { m_kBitmapName = kName; }
    const VeskString& GetFontName() const { return m_kFontName; }
    const VeskString& GetBitmapName() const { return m_kBitmapName; }

    CSimpleMenuItem* GetRootList() const { return m_spRootList.Get(); }
    CSimpleMenuItem* GetCurrentList() const { return m_spCurrentList.Get(); }
    void SetCurrentList(CSimpleMenuItem* pkList) { m_spCurrentList = pkList; }
    CVeskSgFont* GetFont() const { return m_spFont.Get(); }
    CVeskSgScreenPolyBitmap* GetBitmap() const { return m_spBitmap.Get(); }
    CVeskSgTextWindow& GetTextWindow() { return *m_spTextWindow; }
    int GetFrameCount() const { return m_iFrames; }
    float GetBlinkStart() const { return m_fBlinkStart; }

    // The application's game time now; 0 without an application.
    static float Now();

private:
    std::unique_ptr<CVeskSgFontMgr> m_pkFontMgr;
    CVeskRCPtr<CSimpleMenuItem> m_spCurrentList;
    int32_t m_iFrames = 0;
    CVeskRCPtr<CVeskSgFont> m_spFont;
    CVeskRCPtr<CSimpleMenuItem> m_spRootList;
    VeskString m_kDescription;
    VeskString m_kFontName = "ComicShad";
    VeskString m_kBitmapName = "menu.tga";
    CVeskRCPtr<CVeskSgTextWindow> m_spTextWindow;
    float m_fBlinkStart = 0.0f;
    CVeskRCPtr<CVeskSgScreenPolyBitmap> m_spBitmap;
};

class CSimpleMenuDefState : public CSimpleMenuState {
public:
    explicit CSimpleMenuDefState(CSimpleMenuDef* pkMenuDef);
    ~CSimpleMenuDefState() override;

    // One line per item of the definition: an action line or a choice line.
    void Enter() override;
    // Unlinks the lines from the items.
    void Leave() override;
    // A chosen item gets its OnChosen, and the menu finishes.
    void Update() override;

    CSimpleMenuDef* GetMenuDef() const { return m_spMenuDef.Get(); }

private:
    CVeskRCPtr<CSimpleMenuDef> m_spMenuDef;
};
