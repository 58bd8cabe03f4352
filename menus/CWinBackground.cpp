/*
 * Builds the background window: each frame field is named from kFrameNames, all are registered in
 * order, and a frame is read back as a form control.
 */
#include "menus/CWinBackground.h"

CWinBackground::CWinBackground(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinBackground", "ScrBackground.vrf") {
    for (int i = 0; i < FRAME_COUNT; ++i) m_akFrames[i].SetName(VeskString(kFrameNames[i]));
}

CWinBackground::~CWinBackground() = default;

void CWinBackground::BindFields() {
    for (CVeskMenuControlField& kField : m_akFrames) AddField(&kField);
}

CVeskMenuControlForm* CWinBackground::GetFrame(int iIndex) const {
    // Indexes outside 0 to FRAME_COUNT - 1 give null, as does a frame whose control is not a form.
    if (iIndex < 0 || iIndex >= FRAME_COUNT) return nullptr;
    return dynamic_cast<CVeskMenuControlForm*>(m_akFrames[iIndex].GetControl());
}
