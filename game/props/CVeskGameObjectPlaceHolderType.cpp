/*
 * Turns a placeholder node into a game object built on a node loaded from another scene file.
 * CreateObject reads the [Replace] keys and hands them to Replace, passing the type's own geometry
 * cache only when geometry is shared. Replace loads the named node under the placeholder's parent
 * and copies the placeholder's placement when asked. It then detaches the placeholder and creates
 * the object through the level's type of the given or loaded type name.
 */
#include "game/props/CVeskGameObjectPlaceHolderType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

CVeskGameObjectPlaceHolderType::CVeskGameObjectPlaceHolderType()
    : CVeskGameObjectType(TYPE_NAME), m_spCache(new CVeskSgGeometryCache(false, false)) {}

CVeskGameObjectPlaceHolderType::~CVeskGameObjectPlaceHolderType() = default;

CVeskGameObject* CVeskGameObjectPlaceHolderType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (!kDescription.m_spNode || !pkIni || !kDescription.m_pkApplication) return nullptr;

    VeskString kShare;
    VeskString kTypeName;
    VeskString kFileName;
    VeskString kObjectName;
    pkIni->GetString(kShare, "Replace", "ShareGeometry", "1");
    pkIni->GetString(kTypeName, "Replace", "Type", "");
    pkIni->GetString(kFileName, "Replace", "FileName", "");
    pkIni->GetString(kObjectName, "Replace", "ObjectName", "");
    // Text that does not read as a boolean counts as sharing.
    const bool bShare = kShare.ToBoolOr(true);
    const bool bCopyTransform = pkIni->GetBool("Replace", "CopyTransform", true);
    // The loaded node that Replace hands back is not used here.
    SgPointer<SgNode> spLoaded;
    return Replace(kDescription, bShare ? m_spCache.Get() : nullptr, kTypeName, kFileName, kObjectName, bCopyTransform,
                   spLoaded);
}

CVeskGameObject* CVeskGameObjectPlaceHolderType::Replace(const CVeskGameObjectDescription& kDescription,
                                                         CVeskSgGeometryCache* pkCache, VeskString kTypeName,
                                                         const VeskString& kFileName, const VeskString& kObjectName,
                                                         bool bCopyTransform, SgPointer<SgNode>& rspLoaded) {
    SgNode* pkPlaceHolder = kDescription.m_spNode;
    CVeskSgApplication* pkApplication = kDescription.m_pkApplication;
    CVeskGameLevel* pkLevel = kDescription.m_pkLevel;
    // Cleared first so that every early return leaves it null.
    rspLoaded = nullptr;
    if (!pkPlaceHolder || !pkApplication || kFileName.IsEmpty() || kObjectName.IsEmpty()) return nullptr;
    const VeskString kPath = pkApplication->GetDataPath("vrf", kFileName.GetText());

    SgNode* pkParent = pkPlaceHolder->GetParent();
    SgPointer<SgNode> spLoaded;
    const bool bLoaded = pkCache ? pkCache->GetObject(kPath.GetText(), pkParent, kObjectName.GetText(), spLoaded,
                                                      nullptr, false)
                                 : LoadNamedNode(kPath.GetText(), pkParent, kObjectName.GetText(), spLoaded);
    // A failed load returns before anything in the scene has changed.
    if (!bLoaded || !spLoaded) return nullptr;
    rspLoaded = spLoaded;

    if (bCopyTransform) {
        spLoaded->SetTranslate(pkPlaceHolder->GetTranslate());
        spLoaded->SetRotate(pkPlaceHolder->GetRotate());
        const float fScale = pkPlaceHolder->GetScale();
        // A mirrored placeholder with scale -2 gives the loaded node scale 2.
        spLoaded->SetScale(fScale < 0.0f ? -fScale : fScale);
        spLoaded->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // A placeholder without a parent is not detached.
    if (pkParent) {
        DetachFromParent(pkPlaceHolder);
        pkParent->Update(SgAVObject::NO_CONTROLLER_TIME);
    }

    CVeskRCPtr<CVeskIniFile> spLoadedIni = CVeskGameLevel::ParseNodeIni(spLoaded);
    // kTypeName is a copy, so filling it from the loaded node's [General] entry leaves the
    // caller's string untouched.
    if (kTypeName.IsEmpty()) spLoadedIni->GetString(kTypeName, "General", "Type", "");
    // Without a level, or with no name at all, no type is found and no object is made, yet the
    // placeholder is already gone and the loaded node stays in the scene.
    CVeskGameObjectType* pkType =
        kTypeName.IsEmpty() || !pkLevel ? nullptr : pkLevel->FindObjectType(kTypeName);
    if (!pkType) return nullptr;

    // spLoadedIni lives until this method returns, so the raw ini pointer stays valid through
    // CreateFromDescription.
    CVeskGameObjectDescription kLoaded;
    kLoaded.m_spNode = spLoaded;
    kLoaded.m_pkIni = spLoadedIni.Get();
    kLoaded.m_pkLevel = pkLevel;
    kLoaded.m_pkApplication = pkApplication;
    return pkType->CreateFromDescription(kLoaded);
}
