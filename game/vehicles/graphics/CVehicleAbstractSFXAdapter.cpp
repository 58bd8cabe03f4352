/*
 * Turns the effect placeholders of a car model into adapters and gives those adapters their shared
 * behaviour. CreateVehicleAdapters copies a node's children and hands each one to
 * CreateVehicleAdapter. That function reads the node's settings (the file passed in, else the
 * node's own parsed text) and either walks into a plain node or builds a corona, siren or
 * particle-system adapter, may move the placeholder under the root, calls its Create and appends
 * it. SetActive sends flag changes to the subclass's Start and Stop, and MakeEffectObject is the
 * shared factory the subclasses' Create uses. CollectMorphableGeometry is a separate depth-first
 * search for geometries flagged morphable.
 */
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleCoronaAdapter.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "game/vehicles/graphics/CVehicleSireneAdapter.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

// The kind stays kEffectNone until a subclass's Create calls SetKind.
CVehicleAbstractSFXAdapter::CVehicleAbstractSFXAdapter(const VeskString& kName, int iWheelIndex, int iWheelPosition)
    : m_kName(kName), m_iKind(kEffectNone), m_iWheelIndex(iWheelIndex), m_iWheelPosition(iWheelPosition) {}

CVehicleAbstractSFXAdapter::~CVehicleAbstractSFXAdapter() = default;

CVeskGameObject* CVehicleAbstractSFXAdapter::GetEffectObject() const {
    // The static cast relies on m_kEffect being set only through SetEffectObject, which takes a
    // CVeskGameObject.
    return static_cast<CVeskGameObject*>(m_kEffect.Get());
}

void CVehicleAbstractSFXAdapter::SetEffectObject(CVeskGameObject* pkObject) { m_kEffect = pkObject; }

void CVehicleAbstractSFXAdapter::SetActive(bool bActive) {
    // Repeated calls with the same flag do nothing, so Start never runs twice without a Stop
    // between.
    if (bActive == m_bActive) return;
    m_bActive = bActive;
    if (bActive) {
        Start();
    } else {
        Stop();
    }
}

CVeskGameObject* CVehicleAbstractSFXAdapter::MakeEffectObject(const char* pcType, SgNode* pkNode, CVeskIniFile* pkIni,
                                                              CVeskGameLevel* pkLevel) {
    // A null level yields null just as an unknown type name does.
    CVeskGameObjectType* pkType = pkLevel ? pkLevel->FindObjectType(VeskString(pcType)) : nullptr;
    if (!pkType) return nullptr;
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = pkNode;
    kDescription.m_pkIni = pkIni;
    kDescription.m_pkLevel = pkLevel;
    return pkType->CreateFromDescription(kDescription);
}

namespace {

VeskString ReadSetting(CVeskIniFile* pkIni, const char* pcSection, const char* pcKey, const char* pcDefault) {
    // kValue starts as the default, so the string already holds it before the file is read.
    VeskString kValue(pcDefault);
    pkIni->GetString(kValue, pcSection, pcKey, pcDefault);
    return kValue;
}

}  // namespace

void CreateVehicleAdapter(CVehicleAdapterList& kList, SgNode* pkRoot, SgNode* pkNode, CVeskIniFile* pkIni,
                          int iWheelIndex, int iWheelPosition, CVeskGameLevel* pkLevel) {
    if (!pkNode) return;
    // The counted pointer keeps a file parsed from the node alive until the call returns; a file
    // passed in is used for every node of the walk instead.
    CVeskRCPtr<CVeskIniFile> spSettings = pkIni;
    if (!spSettings.Get()) spSettings = CVeskGameLevel::ParseNodeIni(pkNode);
    CVeskIniFile* pkSettings = spSettings.Get();
    const VeskString kType = pkSettings ? ReadSetting(pkSettings, "General", "Type", "") : VeskString("");
    // Example: no Type, or Type "none" in any case, marks a plain node, so its children are walked
    // and no adapter is made for it.
    if (kType.IsEmpty() || strcasecmp(kType.GetText(), "none") == 0) {
        CreateVehicleAdapters(kList, pkRoot, pkNode, pkIni, iWheelIndex, iWheelPosition, pkLevel);
        return;
    }
    const bool bProcessChilds = ReadSetting(pkSettings, "general", "processChilds", "false").ToBool();
    const bool bKnown = pkLevel && pkLevel->FindObjectType(kType);
    // A type the level lacks, or a node not flagged isSFX, makes no adapter; processChilds
    // (default false) decides whether the walk goes below it.
    if (!bKnown || !ReadSetting(pkSettings, "general", "isSFX", "false").ToBool()) {
        if (bProcessChilds) CreateVehicleAdapters(kList, pkRoot, pkNode, pkIni, iWheelIndex, iWheelPosition, pkLevel);
        return;
    }
    const VeskString kName = ReadSetting(pkSettings, "general", "sfxname", "");
    const bool bMoveToRoot = ReadSetting(pkSettings, "general", "movetoroot", "true").ToBool();
    CVeskRCPtr<CVehicleAbstractSFXAdapter> spAdapter;
    // Type names match in any case; a known type other than these three, or ParticleSystem while
    // particle systems are switched off, leaves spAdapter null.
    if (strcasecmp(kType.GetText(), "Corona") == 0) {
        spAdapter = new CVehicleCoronaAdapter(kName);
    } else if (strcasecmp(kType.GetText(), "Sirene") == 0) {
        spAdapter = new CVehicleSireneAdapter(kName);
    } else if (strcasecmp(kType.GetText(), "ParticleSystem") == 0 && GetVehicleGlobalOptions().m_bParticleSystems) {
        spAdapter = new CVehicleParticleSystemAdapter(kName, iWheelIndex, iWheelPosition);
    }
    if (!spAdapter.Get()) {
        // A placeholder that makes nothing here (particle systems switched off) still hands the
        // walk on to the effects under it.
        if (bProcessChilds) CreateVehicleAdapters(kList, pkRoot, pkNode, pkIni, iWheelIndex, iWheelPosition, pkLevel);
        return;
    }
    // The walk goes on over the placeholder's children, which the particle system detaches.
    const SgPointer<SgNode> spNode = pkNode;
    if (bMoveToRoot && pkRoot && pkRoot != pkNode) {
        pkRoot->AttachChild(pkNode);
        // Effects, properties and transforms are refreshed after the move so that the
        // placeholder's state reflects its new parent before Create reads it.
        pkNode->UpdateEffects();
        pkNode->UpdateProperties();
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    spAdapter->Create(pkNode, pkSettings, pkLevel);
    // The adapter is appended whatever Create returned.
    kList.Add(spAdapter);
    if (bProcessChilds) CreateVehicleAdapters(kList, pkRoot, pkNode, pkIni, iWheelIndex, iWheelPosition, pkLevel);
}

void CreateVehicleAdapters(CVehicleAdapterList& kList, SgNode* pkRoot, SgNode* pkNode, CVeskIniFile* pkIni,
                           int iWheelIndex, int iWheelPosition, CVeskGameLevel* pkLevel) {
    if (!pkNode) return;
    // Children may move to the root while the walk runs: walk a copy of the list.
    std::vector<SgPointer<SgNode>> kChildren;
    // Children that are not nodes are skipped; an unnamed child counts as having the empty name.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        const char* pcName = pkChild->GetName() ? pkChild->GetName() : "";
        // Only these exact, case-sensitive names are skipped, and their whole subtrees with them.
        if (strcmp(pcName, "Bip01") == 0 || strcmp(pcName, "Bip02") == 0) continue;
        kChildren.emplace_back(pkChild);
    }
    for (const SgPointer<SgNode>& spChild : kChildren)
        CreateVehicleAdapter(kList, pkRoot, spChild, pkIni, iWheelIndex, iWheelPosition, pkLevel);
}

namespace {

void CollectMorphable(SgAVObject* pkObject, std::vector<SgGeometry*>& kOut, int& iFound) {
    // A geometry is tested and its branch ends there; only nodes are searched further, and objects
    // that are neither are skipped.
    if (!pkObject) return;
    if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkObject)) {
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkGeometry);
        if (spIni->GetBool("General", "Morphable", false)) {
            kOut.push_back(pkGeometry);
            ++iFound;
        }
        return;
    }
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        CollectMorphable(pkNode->GetAt(i), kOut, iFound);
}

}  // namespace

int CollectMorphableGeometry(SgNode* pkRoot, std::vector<SgGeometry*>& kOut) {
    // The count is kept apart from kOut, so the result is how many this call appended even when
    // kOut already held entries.
    int iFound = 0;
    CollectMorphable(pkRoot, kOut, iFound);
    return iFound;
}
