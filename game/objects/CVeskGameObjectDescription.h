#pragma once
// What an object type receives to create an object: the scene node (held by the description), the
// node's parsed INI text (alive only for the call: types copy what they keep), the level and the
// application.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class CVeskIniFile;
class CVeskGameLevel;
class CVeskSgApplication;

struct CVeskGameObjectDescription {
    SgPointer<SgNode> m_spNode;
    CVeskIniFile* m_pkIni = nullptr;
    CVeskGameLevel* m_pkLevel = nullptr;
    CVeskSgApplication* m_pkApplication = nullptr;
};
