#include "menus/CAppStateWindowBase.h"

CAppStateWindowBase::CAppStateWindowBase(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile)
    : CAppState(pcTypeName, 0), m_pkOwner(pkOwner), m_kSceneFile(pcSceneFile ? pcSceneFile : "") {}

CAppStateWindowBase::~CAppStateWindowBase() = default;

void CAppStateWindowBase::Leave() { SetActionHandler(nullptr); }

void CAppStateWindowBase::Update() {
    CAppState::Update();
    SetResult(StandInResult());
    SetFinished(true);
}

void CAppStateWindowBase::Load() { m_bLoaded = true; }
