/*
 * Builds the background window from its scene, names its five frame fields before binding them,
 * and hands each frame out by index as a form.
 */
#include "menus/windows/CWinBackground.h"

CWinBackground::CWinBackground(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFrames, kFrameNames);
}

CWinBackground::~CWinBackground() = default;

void CWinBackground::BindFields() {
    AddFields(m_akFrames);
}

CVeskMenuControlForm* CWinBackground::GetFrame(int iIndex) const {
    // Range check keeps a bad index from reading past the frame array.
    if (iIndex < 0 || iIndex >= FRAME_COUNT) return nullptr;
    return FieldControl<CVeskMenuControlForm>(m_akFrames[iIndex]);
}
