#include "game/app/CAppStateWrappingGameState.h"

#include "game/app/CApplication.h"
#include "game/app/CAppWrappingStateActionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

// The application's game time as the framework's frame record; zero without an application.
CVeskGameFrameInfo GameTimeInfo() {
    CVeskGameFrameInfo kInfo;
    if (CApplication* pkApplication = GetApplication()) {
        const CAppGameTime* pkTime = pkApplication->GetGameTime(false);
        kInfo.m_fTime = pkTime->m_fCurrentTime;
        kInfo.m_fFrameStep = pkTime->m_fFrameTime;
        kInfo.m_pkApplication = pkApplication;
    }
    return kInfo;
}

}  // namespace

CAppStateWrappingGameState::CAppStateWrappingGameState(CVeskGameState* pkGameState, int iNumber)
    : CAppState("AppStateWrappingVeskGameState", iNumber), m_spGameState(pkGameState) {}

CAppStateWrappingGameState::~CAppStateWrappingGameState() { m_spGameState.Release(); }

void CAppStateWrappingGameState::Enter() { SetActionHandler(new CAppWrappingStateActionHandler(m_spGameState.Get())); }

void CAppStateWrappingGameState::Leave() { SetActionHandler(nullptr); }

void CAppStateWrappingGameState::Update() {
    if (!m_spGameState.IsValid()) return;
    m_spGameState->Update(GameTimeInfo());
    if (m_spGameState->IsFinished()) SetFinished(true);
}

void CAppStateWrappingGameState::Render(int iPass) {
    if (m_spGameState.IsValid()) m_spGameState->Render(GameTimeInfo(), iPass);
}
