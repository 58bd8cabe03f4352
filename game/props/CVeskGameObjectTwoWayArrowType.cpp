/*
 * Turns an arrow marker into the model that its road-side section names. It uses the placeholder
 * type's replacement, with a geometry cache that all objects of this type share.
 */
#include "game/props/CVeskGameObjectTwoWayArrowType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/props/CVeskGameObjectPlaceHolderType.h"

CVeskGameObjectTwoWayArrowType::CVeskGameObjectTwoWayArrowType(bool bNormal)
    : CVeskGameObjectType(TYPE_NAME), m_bNormal(bNormal), m_spCache(new CVeskSgGeometryCache(false, false)) {}

CVeskGameObjectTwoWayArrowType::~CVeskGameObjectTwoWayArrowType() = default;

CVeskGameObject* CVeskGameObjectTwoWayArrowType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (!kDescription.m_spNode || !kDescription.m_pkIni) return nullptr;
    // Only the section for the road side chosen at construction is read. Missing Type, FileName
    // and ObjectName entries are added with empty values.
    CVeskIniSection* pkSection = kDescription.m_pkIni->GetOrAddSection(m_bNormal ? "ReplaceNormal" : "ReplaceReversed");
    const VeskString kTypeName = pkSection->GetStringOrAdd("Type", "");
    const VeskString kFileName = pkSection->GetStringOrAdd("FileName", "");
    const VeskString kObjectName = pkSection->GetStringOrAdd("ObjectName", "");
    SgPointer<SgNode> spLoaded;
    CVeskGameObject* pkObject = CVeskGameObjectPlaceHolderType::Replace(kDescription, m_spCache.Get(), kTypeName,
                                                                        kFileName, kObjectName, true, spLoaded);
    // A replacement object is returned first. With none, a loaded model alone still becomes a
    // static arrow, and if nothing was loaded the result is null.
    if (pkObject || !spLoaded) return pkObject;
    auto* pkArrow = new CVeskGameObjectTwoWayArrow("TwoWayArrow", this);
    pkArrow->SetNode(spLoaded, pkArrow->GetVizMode());
    pkArrow->SetVizMode(CVeskGameObject::VIZ_STATIC);
    return pkArrow;
}
