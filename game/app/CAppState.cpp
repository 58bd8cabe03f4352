/*
 * Implements the state tree's lifetime and frame forwarding. Start and Stop bracket the derived
 * Enter and Leave. SetChildState and SetActionHandler swap the held child and handler. Every
 * per-frame call reaches the child only through the UnlessFinished wrappers. Stop works depth
 * first, so a child leaves before its parent. Local reference-counted pointers keep a child or
 * handler alive while it is stopped or replaced.
 */
#include "game/app/CAppState.h"

#include "game/app/CAppActionHandler.h"

CAppState::CAppState() : CAppState("", 0) {}

CAppState::CAppState(const char* pcName, int iNumber) : m_kName(pcName ? pcName : ""), m_iNumber(iNumber) {}

CAppState::~CAppState() {
    Stop();
    m_spActionHandler.Release();
    m_spChild.Release();
}

void CAppState::Update() {
    if (m_spChild.IsValid()) m_spChild->UpdateUnlessFinished();
}

void CAppState::Render(int iPass) {
    if (m_spChild.IsValid()) m_spChild->RenderUnlessFinished(iPass);
}

void CAppState::ProcessInput() {
    if (m_spActionHandler.IsValid()) m_spActionHandler->ProcessInput();
    if (m_spChild.IsValid()) m_spChild->ProcessInputUnlessFinished();
}

void CAppState::PostUpdate() {
    if (m_spActionHandler.IsValid()) m_spActionHandler->PostUpdate();
    if (m_spChild.IsValid()) m_spChild->PostUpdateUnlessFinished();
}

void CAppState::Start() {
    m_bEntered = true;
    Enter();
    m_bFinished = false;
}

void CAppState::Stop() {
    // The child may be replaced or dropped by the Leave below; it is held until this state is done.
    const CVeskRCPtr<CAppState> spChild = m_spChild;
    if (spChild.IsValid()) spChild->Stop();
    if (m_bEntered) {
        m_bEntered = false;
        Leave();
    }
    // Cleared after Leave, so even a child that Leave installed is dropped and a stopped state
    // holds no child.
    m_spChild.Release();
    m_bFinished = true;
}

void CAppState::SetChildState(CAppState* pkChild) {
    // The new child is held before the old one is released. Passing the current child therefore
    // keeps it alive: it is stopped, then taken back and started again.
    const CVeskRCPtr<CAppState> spNew = pkChild;
    if (m_spChild.IsValid()) {
        const CVeskRCPtr<CAppState> spOld = m_spChild;
        // The local reference keeps the old child alive through its own Stop.
        spOld->Stop();
        m_spChild.Release();
    }
    m_spChild = spNew.Get();
    if (spNew.IsValid()) spNew->Start();
}

void CAppState::SetActionHandler(CAppActionHandler* pkHandler) {
    // Held first, so passing the current handler keeps it alive across its own Deactivate.
    const CVeskRCPtr<CAppActionHandler> spNew = pkHandler;
    if (m_spActionHandler.IsValid()) m_spActionHandler->Deactivate();
    m_spActionHandler = spNew.Get();
    if (spNew.IsValid()) spNew->Activate();
}

void CAppState::UpdateUnlessFinished() {
    // A finished state is skipped, but its parent can still read its result and number.
    if (!IsFinished()) Update();
}

void CAppState::RenderUnlessFinished(int iPass) {
    if (!IsFinished()) Render(iPass);
}

void CAppState::ProcessInputUnlessFinished() {
    if (!IsFinished()) ProcessInput();
}

void CAppState::PostUpdateUnlessFinished() {
    if (!IsFinished()) PostUpdate();
}
