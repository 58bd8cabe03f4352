#pragma once
// Objects made as the level makes them: a registered type given a node and its parsed INI text.
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectType.h"

// The object the level's type makes from the node, added to the level (null when none is made).
// The parsed INI text is handed back when asked for, to read the keys the type added.
inline CVeskGameObject* MadeByType(CVeskGameLevel& kLevel, const char* pcType, SgNode* pkNode,
                                   CVeskRCPtr<CVeskIniFile>* pspParsed = nullptr) {
    const CVeskRCPtr<CVeskIniFile> spParsed = CVeskGameLevel::ParseNodeIni(pkNode);
    if (pspParsed) *pspParsed = spParsed;
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = pkNode;
    kDescription.m_pkIni = spParsed.Get();
    kDescription.m_pkLevel = &kLevel;
    CVeskGameObject* pkObject = kLevel.FindObjectType(pcType)->CreateFromDescription(kDescription);
    if (pkObject) kLevel.AddObject(pkObject);
    return pkObject;
}
