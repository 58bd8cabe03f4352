/*
 * Runs a simple text menu as an application state. Enter makes the font, a root list titled with
 * the description, the background bitmap and the input handler, and Leave releases them again.
 * Each Update counts a frame and fades the selected line on a one-second triangle wave, and
 * Render, in pass 1 only, stacks the title and lines around the vertical centre. The definition
 * state fills the root list from a CSimpleMenuDef, sets each line as its item's owner, and
 * finishes once an action item is chosen, after calling its OnChosen.
 */
#include "menus/textmenu/CSimpleMenuState.h"

#include <algorithm>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "menus/CAppBuildStamp.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"

CSimpleMenuState::CSimpleMenuState(const VeskString& kDescription)
    : CAppState("SimpleMenuState", 0), m_kDescription(kDescription), m_spTextWindow(new CVeskSgTextWindow) {
    VeskErrorLog(VeskString::Format("Build Description: %s", m_kDescription.GetText()).GetText());
    const CAppBuildStamp kBuild = GetAppBuildStamp();
    VeskErrorLog(VeskString::Format("Build Date & Time: %s %s \n \n", kBuild.pcDate, kBuild.pcTime).GetText());
}

CSimpleMenuState::~CSimpleMenuState() = default;

float CSimpleMenuState::Now() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? pkApplication->GetGameTime(false)->m_fCurrentTime : 0.0f;
}

void CSimpleMenuState::Enter() {
    CApplication* pkApplication = GetApplication();
    m_pkFontMgr = std::make_unique<CVeskSgFontMgr>();
    m_spFont = pkApplication ? pkApplication->GetFont(m_kFontName.GetText()) : nullptr;
    // The root list is rebuilt on every Enter, so lines from an earlier Enter are gone. The
    // definition state adds its lines after this call.
    m_spRootList = new CSimpleMenuItem(m_kDescription);
    m_spRootList->SetupText(m_spFont.Get());
    m_spCurrentList = m_spRootList;
    // Zeroing the frame count delays the blink again, and the wave starts at alpha 0.
    m_iFrames = 0;
    m_fBlinkStart = Now();
    // Releasing first means a failed load leaves no bitmap, rather than the one from an earlier
    // Enter.
    m_spBitmap.Release();
    if (pkApplication) {
        const VeskString kPath = pkApplication->GetDataPath("Bitmaps", m_kBitmapName.GetText());
        m_spBitmap = pkApplication->GetScreenBitmapList().GetScreenBitmap(kPath.GetText(), {0.0f, 1.0f, 1.0f, 0.0f},
                                                                          1.0f, 1.0f, 1.0f, 1.0f);
        // The lines are drawn without the picture.
        if (!m_spBitmap.IsValid())
            VeskErrorLog(VeskString::Format("Simple menu: bitmap '%s' not loaded", kPath.GetText()).GetText());
    }
    // The handler is installed last, once the lists it will work on exist.
    SetActionHandler(new CSimpleMenuActionHandler(this));
}

void CSimpleMenuState::Leave() {
    // The handler goes first, before the lists and font it was given are released.
    SetActionHandler(nullptr);
    m_spBitmap.Release();
    m_spCurrentList.Release();
    m_spRootList.Release();
    m_spFont.Release();
    m_pkFontMgr.reset();
}

void CSimpleMenuState::Update() {
    CAppState::Update();
    Animate(Now());
}

void CSimpleMenuState::Animate(float fNow) {
    ++m_iFrames;
    CSimpleMenuItem* pkList = m_spCurrentList.Get();
    CSimpleMenuItem* pkSelected = pkList ? pkList->GetSelected() : nullptr;
    // Frames are counted from 1, so the first five updates return here. An empty list has no
    // selection to blink.
    if (m_iFrames < kFirstBlinkFrame || !pkSelected) return;
    for (int i = 0; i < pkList->GetItemCount(); ++i)
        if (CVeskSgFontText* pkText = pkList->GetItem(i)->GetFontText()) pkText->SetShown(true);
    // A triangle wave of one second: up over the first half, down over the second.
    float fT = fNow - m_fBlinkStart;
    // The wave restarts at the current time, not at start + 1. With start 10.0 and now 11.2, fT is
    // 1.2, so the start moves to 11.2 and alpha becomes 0.
    if (fT > 1.0f) {
        m_fBlinkStart = fNow;
        fT = 0.0f;
    }
    // At fT 0.25 alpha is 0.5, at 0.5 it is 1, and at 0.75 it is 0.5 again. If the game time falls
    // below the start, fT is negative and the clamp holds alpha at 0.
    const float fAlpha = std::clamp(fT < 0.5f ? fT / 0.5f : 1.0f - (fT - 0.5f) / 0.5f, 0.0f, 1.0f);
    if (CVeskSgFontText* pkText = pkSelected->GetFontText()) pkText->SetColor(0.8f, 0.8f, 1.0f, fAlpha);
}

void CSimpleMenuState::Render(int iPass) {
    // The bitmap is drawn before the text, so the lines land on top of it.
    if (iPass != 1) return;
    if (m_spBitmap.IsValid()) m_spBitmap->Draw();
    CSimpleMenuItem* pkList = m_spCurrentList.Get();
    if (!pkList) return;
    const int iCount = pkList->GetItemCount();
    // With 3 lines and a step of 0.06, the title sits at 0.62 and the lines at 0.56, 0.50 and
    // 0.44, centred on 0.5.
    float fY = static_cast<float>(iCount + 1) * kLineStep / 2.0f + 0.5f;
    if (CVeskSgFontText* pkTitle = pkList->GetFontText()) {
        pkTitle->SetPosition(0.5f, fY);
        pkTitle->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
        pkTitle->Draw();
    }
    const CSimpleMenuItem* pkSelected = pkList->GetSelected();
    for (int i = 0; i < iCount; ++i) {
        CSimpleMenuItem* pkItem = pkList->GetItem(i);
        fY -= kLineStep;
        CVeskSgFontText* pkText = pkItem->GetFontText();
        // A line without text still takes its step, so the spacing stays even.
        if (!pkText) continue;
        pkText->SetPosition(0.5f, fY);
        // The selected line keeps its blinking colour.
        if (pkItem != pkSelected) pkText->SetColor(0.5f, 0.5f, 1.0f, 1.0f);
        pkText->Draw();
    }
}

CSimpleMenuDefState::CSimpleMenuDefState(CSimpleMenuDef* pkMenuDef)
    : CSimpleMenuState(pkMenuDef ? pkMenuDef->GetTitle() : VeskString()), m_spMenuDef(pkMenuDef) {}

CSimpleMenuDefState::~CSimpleMenuDefState() = default;

void CSimpleMenuDefState::Enter() {
    // The base Enter runs first because it makes the root list and font that the lines are added
    // to.
    CSimpleMenuState::Enter();
    if (!m_spMenuDef.IsValid()) return;
    for (int i = 0; i < m_spMenuDef->GetItemCount(); ++i) {
        CSimpleMenuDefItem* pkItem = m_spMenuDef->GetItem(i);
        CVeskRCPtr<CSimpleMenuItem> spLine;
        if (pkItem->IsAction())
            spLine = new CActionItem(pkItem);
        else
            spLine = new CToggleItem(pkItem);
        pkItem->SetOwner(spLine.Get());
        GetRootList()->AddItem(spLine.Get(), GetFont());
    }
}

void CSimpleMenuDefState::Leave() {
    if (m_spMenuDef.IsValid()) {
        // Each item holds its line through a counted owner link. Without clearing it, the lines
        // would stay alive through the definition after the lists are released.
        for (int i = 0; i < m_spMenuDef->GetItemCount(); ++i) m_spMenuDef->GetItem(i)->SetOwner(nullptr);
    }
    CSimpleMenuState::Leave();
}

void CSimpleMenuDefState::Update() {
    CSimpleMenuState::Update();
    // The chosen flag is never cleared here, so checking IsFinished stops a later Update from
    // calling OnChosen a second time.
    if (!m_spMenuDef.IsValid() || IsFinished()) return;
    for (int i = 0; i < m_spMenuDef->GetItemCount(); ++i) {
        CSimpleMenuDefItem* pkItem = m_spMenuDef->GetItem(i);
        // When several items are chosen, the first in definition order wins.
        if (!pkItem->IsChosen()) continue;
        // OnChosen may let go of the menu's items; the item stays until the end.
        const CVeskRCPtr<CSimpleMenuDefItem> spItem = pkItem;
        pkItem->OnChosen();
        SetFinished(true);
        return;
    }
}
