/*
 * Builds the menu level when the state is made, feeds it each frame's application time, and on
 * entering keeps the renderer's current accumulator and makes a sorting alpha accumulator for the
 * menu. The level is made and set up in the constructor, so it exists for the state's whole life,
 * before any Enter.
 */
#include "menus/CAppStateMenuBase.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "game/app/CApplication.h"
#include "menus/CAppMenuWindow.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

CAppStateMenuBase::CAppStateMenuBase(const char* pcName, int iNumber)
    : CAppState(pcName, iNumber), m_spLevel(new CAppMenuLevel) {
    CreateMenuLevel();
}

CAppStateMenuBase::~CAppStateMenuBase() = default;

// With no application, the time and frame step keep the defaults of CVeskGameFrameInfo; the level
// pointer is set either way.
CVeskGameFrameInfo CAppStateMenuBase::GetFrameInfo() const {
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = GetVeskApplication();
    kInfo.m_pkLevel = m_spLevel.Get();
    if (CApplication* pkApplication = GetApplication()) {
        const CAppGameTime* pkTime = pkApplication->GetGameTime(false);
        kInfo.m_fTime = pkTime->m_fCurrentTime;
        kInfo.m_fFrameStep = pkTime->m_fFrameTime;
    }
    return kInfo;
}

void CAppStateMenuBase::CreateMenuLevel() {
    const CVeskGameFrameInfo kInfo = GetFrameInfo();
    m_spLevel->RegisterControlTypes();
    auto* pkWindowType = new CAppMenuWindowType;
    // The window type is deleted here only when the level refuses it, so a refused type does not
    // leak.
    if (!m_spLevel->RegisterObjectType(pkWindowType)) delete pkWindowType;
    m_spLevel->InitializeTypes(kInfo);
    m_spLevel->LoadFonts(kInfo);
    m_spLevel->FinishObjectCreation(kInfo);
    if (CVeskSgScene* pkScene = m_spLevel->GetScene()) pkScene->SetRoot(new SgNode);
}

void CAppStateMenuBase::Enter() {
    CVeskSgApplication* pkApplication = GetVeskApplication();
    SgRenderer* pkRenderer = pkApplication ? pkApplication->GetRenderer() : nullptr;
    // With no application or renderer, the saved accumulator is null.
    m_spSavedAccumulator = pkRenderer ? pkRenderer->GetAccumulator() : nullptr;
    auto* pkAccumulator = new SgAlphaAccumulator;
    pkAccumulator->SetSorting(true);
    m_spMenuAccumulator = pkAccumulator;
}

void CAppStateMenuBase::Update() {
    m_spLevel->Update(GetFrameInfo());
    CAppState::Update();
}

CAppState* CAppStateMenuBase::ShowPopupString(int, const VeskString&) { return nullptr; }

CAppState* CAppStateMenuBase::ShowPopupTextID(int, int32_t) { return nullptr; }
