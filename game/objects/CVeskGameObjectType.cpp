/*
 * Holds what the base game-object type does by default: it creates nothing, names and binds new
 * objects to scene nodes, and keeps shared INI files referenced. Derived types override
 * NewInstance and CreateObject, and CreateObject usually builds through NewInstanceForNode and
 * RemoveObjectGraphics. External INIs stay in a sorted array of counted pointers, so each file is
 * held once for as long as the type lives.
 */
#include "game/objects/CVeskGameObjectType.h"

#include <functional>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameObject.h"

namespace {

// Orders files by address; std::less gives a total order even for unrelated pointers, and equal
// addresses compare as 0, which lets InsertUnique drop repeats.
int CompareFiles(const CVeskRCPtr<CVeskIniFile>& kElement, const CVeskRCPtr<CVeskIniFile>& kKey) {
    const std::less<const CVeskIniFile*> kLess;
    if (kLess(kElement.Get(), kKey.Get())) return -1;
    return kLess(kKey.Get(), kElement.Get()) ? 1 : 0;
}

}  // namespace

CVeskGameObjectType::CVeskGameObjectType(const VeskString& kName)
    : m_kName(kName), m_kExternalInis(CompareFiles, 0, true) {}

void CVeskGameObjectType::AddExternalIni(CVeskIniFile* pkIni) {
    // Wrapping the pointer adds a reference, so the file stays alive while the type holds it.
    if (pkIni) m_kExternalInis.InsertUnique(CVeskRCPtr<CVeskIniFile>(pkIni));
}

CVeskGameObjectType::~CVeskGameObjectType() = default;

CVeskGameObject* CVeskGameObjectType::CreateObject(CVeskGameObjectDescription) { return nullptr; }
void CVeskGameObjectType::Initialize(const CVeskGameFrameInfo&) {}
void CVeskGameObjectType::OnObjectsCreated(const CVeskGameFrameInfo&) {}
void CVeskGameObjectType::DescribeSettings(CVeskIniFile*) {}
void CVeskGameObjectType::Update(const CVeskGameFrameInfo&) {}
CVeskGameObject* CVeskGameObjectType::NewInstance(const VeskString&) { return nullptr; }

CVeskGameObject* CVeskGameObjectType::NewInstanceForNode(SgAVObject* pkNode, int iVizMode, const char* pcNameFormat) {
    if (!pkNode) return nullptr;
    const char* pcNodeName = pkNode->GetName();
    // For a node named "Crate" with 3 objects created so far, the default format gives "Crate_3";
    // a node without a name gives "_3". The count is only read here, not stepped.
    CVeskGameObject* pkObject =
        NewInstance(VeskString::Format(pcNameFormat, pcNodeName ? pcNodeName : "", GetCreatedCount()));
    if (pkObject) pkObject->SetNode(pkNode, iVizMode);
    return pkObject;
}

void CVeskGameObjectType::RemoveObjectGraphics(CVeskGameObject* pkObject, bool bRemoveByDefault,
                                               const CVeskIniFile* pkNodeIni) {
    // The node is dropped only when RemoveGraphics reports that it took the object's own node out,
    // and the object keeps its visibility mode.
    if (pkObject && RemoveGraphics(pkObject->GetNode(), bRemoveByDefault, pkNodeIni))
        pkObject->SetNode(nullptr, pkObject->GetVizMode());
}

bool CVeskGameObjectType::OwnsNodeAnimation(SgAVObject*) const { return false; }

CVeskGameObject* CVeskGameObjectType::CreateFromDescription(const CVeskGameObjectDescription& kDescription) {
    return CreateObject(kDescription);
}
