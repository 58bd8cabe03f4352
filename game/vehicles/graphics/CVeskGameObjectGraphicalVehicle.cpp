/*
 * Builds and runs the visible part of a car. Loading reads the car's INI sections and model into a
 * root node, finds the wheels and glowing parts, and creates effect adapters for particle systems,
 * lights and the siren into m_kAdapters. Game code feeds it through setters that store surface,
 * turbo, damage and collision state and raise m_ucSurfaceChanged, and UpdateSurfaceEffects
 * consumes that flag. Lights compare wanted, broken and applied states, so adapters and glowables
 * are touched only on a change. Damage is spread over morph regions and reported to the morph and
 * the texture changer.
 */
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

namespace {

constexpr float kColorScale = 0.003921569f;
// Within this distance of a region's centre a hit goes to that region alone.
constexpr float kRegionCentreDistance = 0.1f;

// Pushes a texture quality on construction and pops it on destruction, so the level holds only
// while models load. Copying is deleted so that one push is never popped twice.
class GraphicalTextureQualityScope {
public:
    explicit GraphicalTextureQualityScope(int iLevel) { PushTextureQuality(iLevel); }
    ~GraphicalTextureQualityScope() { PopTextureQuality(); }
    GraphicalTextureQualityScope(const GraphicalTextureQualityScope&) = delete;
    GraphicalTextureQualityScope& operator=(const GraphicalTextureQualityScope&) = delete;
};

// The comparison is case-insensitive, and the result is false for a null object or one without a
// name.
bool NameIs(const SgAVObject* pkObject, const char* pcName) {
    return pkObject && pkObject->GetName() && strcasecmp(pkObject->GetName(), pcName) == 0;
}

// Searches depth first below the given node, not the node itself, and returns the first match.
SgNode* FindShadowNode(SgNode* pkNode) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        if (NameIs(pkChild, "shadownode")) return pkChild;
        if (SgNode* pkFound = FindShadowNode(pkChild)) return pkFound;
    }
    return nullptr;
}

void RemoveAllProperties(SgAVObject* pkObject) {
    std::vector<SgPointer<SgProperty>> kProperties;
    SgPropertyList::Position kPos = pkObject->GetPropertyList().GetHeadPos();
    while (kPos) kProperties.push_back(pkObject->GetPropertyList().GetItem(kPos));
    for (const SgPointer<SgProperty>& spProperty : kProperties) pkObject->DetachProperty(spProperty);
}

// Returns null for a null source or a zero count; otherwise the copy is allocated through
// VeskMem::AllocObject.
template <class T>
T* CopyArray(const T* pkSource, size_t uiCount) {
    if (!pkSource || uiCount == 0) return nullptr;
    T* pkCopy = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
    std::copy(pkSource, pkSource + uiCount, pkCopy);
    return pkCopy;
}

// A morph target needs only where the vertices are and their colours.
void KeepVerticesAndColors(SgGeometry* pkGeometry) {
    // Geometry whose model data is not a triangle shape keeps its data unchanged.
    auto* pkData = SgDynamicCast<SgTriShapeData>(pkGeometry->GetModelData());
    if (!pkData) return;
    const unsigned short usVertices = pkData->GetVertexCount();
    // The new data copies the vertex positions, colours and triangle list; the two other arrays
    // are passed as null.
    auto* pkStripped =
        new SgTriShapeData(usVertices, CopyArray(pkData->GetVertices(), usVertices), nullptr,
                           CopyArray(pkData->GetColors(), usVertices), nullptr, pkData->GetTriangleCount(),
                           CopyArray(pkData->GetTriList(), pkData->GetTriListLength()));
    pkStripped->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS);
    pkGeometry->SetModelData(pkStripped);
}

}  // namespace

CVeskGameObjectGraphicalVehicle::CVeskGameObjectGraphicalVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_spLODInfo(new CVeskVehicleLODInfo), m_kIniFileName("") {}

CVeskGameObjectGraphicalVehicle::~CVeskGameObjectGraphicalVehicle() {
    m_spDriver = nullptr;
    m_spPartManager = nullptr;
    m_kOwner = nullptr;
    m_kTextureEffects.Clear(true);
    m_kLightingProperties.Clear(true);
    m_spLighting = nullptr;
    m_kAdapters.Clear(true);
    m_spRoot = nullptr;
    m_spLODInfo = nullptr;
    m_kColorSets.clear();
}

CGraphicalDriver* CVeskGameObjectGraphicalVehicle::CreateDriver() { return new CGraphicalDriver(m_spRoot, "Bip01", "Steer"); }

CAnimatableVehiclePartManager* CVeskGameObjectGraphicalVehicle::CreatePartManager() {
    return new CAnimatableVehiclePartManager(m_spRoot);
}

// ---- Creation

void CVeskGameObjectGraphicalVehicle::ReadLODInfo(CVeskIniFile* pkIni, const VeskString& kVehicleName) {
    // Missing sections and keys are written back with their defaults. The node names default to
    // the vehicle's name.
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("lod_0");
    CVeskVehicleLODInfo& kInfo = *m_spLODInfo;
    const VeskString kModel = pkSection->GetStringOrAdd("lodfilename", "");
    kInfo.m_kModelNodeName = pkSection->GetStringOrAdd("lodnodename", kVehicleName);
    const VeskString kDamage = pkSection->GetStringOrAdd("damagefilename", "");
    kInfo.m_kDamageNodeName = pkSection->GetStringOrAdd("damagenodename", kVehicleName);
    kInfo.m_kModelFile = CVeskSgApplication::DataPath("vehicle", kModel.GetText());
    kInfo.m_kDamageFile = CVeskSgApplication::DataPath("vehicle", kDamage.GetText());
    // The damage model is on exactly when a damage file name is given.
    kInfo.m_iDamageModel = kDamage.IsEmpty() ? 0 : 1;
}

void CVeskGameObjectGraphicalVehicle::ReadWheelOffsets(CVeskIniFile* pkIni) {
    // Unlike the other readers, this one adds neither the section nor its keys, so without a
    // Wheels section the offsets keep their current values.
    const CVeskIniSection* pkSection = pkIni->FindSection("Wheels");
    if (!pkSection) return;
    CGraphicalWheelOffsets& k = m_kWheelOffsets;
    k.m_fFrontOffset = pkSection->GetFloat("FrontOffset", 0.0f);
    k.m_fBackOffset = pkSection->GetFloat("BackOffset", 0.0f);
    k.m_fFrontUpDeviation = pkSection->GetFloat("FrontUpDeviation", 0.0f);
    k.m_fFrontDownDeviation = pkSection->GetFloat("FrontDownDeviation", 0.0f);
    k.m_fBackUpDeviation = pkSection->GetFloat("BackUpDeviation", 0.0f);
    k.m_fBackDownDeviation = pkSection->GetFloat("BackDownDeviation", 0.0f);
    k.m_fScale = pkSection->GetFloat("Scale", 1.0f);
    k.m_fWheelSizeFactor = pkSection->GetFloat("WheelSizeFactor", 1.0f);
}

void CVeskGameObjectGraphicalVehicle::SetShadowCasting(int iKind) {
    // Shadow kinds 1, 2 and 3 cast shadows and any other kind does not; the set-up mark is raised
    // either way.
    m_spLODInfo->m_iShadowCasting = iKind == 1 || iKind == 2 || iKind == 3 ? 1 : 0;
    m_spLODInfo->m_iShadowSetUp = 1;
}

void CVeskGameObjectGraphicalVehicle::ReadColorSets(CVeskIniFile* pkIni) {
    // A set count of 0 or less reads no sets. Sets are numbered from 0 and colours from 1, so set
    // 0 with two colours reads color_1 and color_2 from section colorset_0.
    const int iSets = pkIni->GetOrAddSection("colorsets")->GetIntOrAdd("setcount", 0);
    for (int i = 0; i < iSets; ++i) {
        CVeskIniSection* pkSet = pkIni->GetOrAddSection(VeskString::Format("colorset_%d", i).GetText());
        const int iColors = pkSet->GetIntOrAdd("arraycount", 0);
        ColorSet kSet;
        for (int c = 1; c <= iColors; ++c) {
            const VeskString kValue = pkSet->GetStringOrAdd(VeskString::Format("color_%d", c).GetText(), "1,1,1");
            // Each colour is three comma-separated components scaled by kColorScale. A missing
            // colour is written as "1,1,1".
            kSet.emplace_back(VeskListItemFloat(kValue.GetText(), ',', 0) * kColorScale,
                              VeskListItemFloat(kValue.GetText(), ',', 1) * kColorScale,
                              VeskListItemFloat(kValue.GetText(), ',', 2) * kColorScale);
        }
        m_kColorSets.push_back(kSet);
    }
}

void CVeskGameObjectGraphicalVehicle::BuildScene(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                 int iCreatedCount) {
    CVeskVehicleLODInfo& kInfo = *m_spLODInfo;
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    m_spRoot = new SgNode;
    SgPointer<SgNode> spModel;
    {
        // Kind 5 loads at texture quality 0 and every other kind at 1; the scope ends as soon as
        // the model is loaded.
        const GraphicalTextureQualityScope kQuality(kArgs.m_iKind == 5 ? 0 : 1);
        // The geometry cache is used only when there is no damage model; a car with a damage model
        // loads through LoadNamedNode.
        if (kArgs.m_pkGeometryCache && !kInfo.m_iDamageModel) {
            kArgs.m_pkGeometryCache->GetObject(kInfo.m_kModelFile.GetText(), nullptr, kInfo.m_kModelNodeName.GetText(),
                                               spModel, kInfo.m_kModelNodeName.GetText(), kArgs.m_bCompactGeometry);
        } else {
            LoadNamedNode(kInfo.m_kModelFile.GetText(), nullptr, kInfo.m_kModelNodeName.GetText(), spModel);
        }
    }
    // A model that fails to load leaves the root empty and the model node null.
    if (spModel) {
        m_spRoot->AttachChild(spModel);
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spRoot->UpdateEffects();
        m_spRoot->UpdateProperties();
    }
    kInfo.m_spModelNode = spModel;

    const int iColorSet = kArgs.GetColorSetIndex();
    // The morph is created below, after this choice, so no colours are copied into it here. An
    // out-of-range index keeps the model's own colours.
    if (iColorSet >= 0 && iColorSet < GetColorSetCount()) SelectColorSet(iColorSet);

    if (kArgs.m_bWithMorph) {
        // The damage model is turned off when the physics skin is used, when morphing is off or
        // when no damage file was given. Otherwise a morph is set up, with or without the damage
        // model depending on the global option.
        if (kOptions.m_bUsePhysicsSkin || !kOptions.m_bMorphing || !kInfo.m_iDamageModel) {
            kInfo.m_iDamageModel = 0;
        } else {
            kInfo.m_spMorph = new CVehicleMorph;
            if (kOptions.m_bUseDamageModel) {
                kInfo.m_spMorph->SetupWithDamageModel(this);
            } else {
                kInfo.m_spMorph->SetupPlain(this);
            }
        }
    }

    // With the name Car and a count of 3, the root is named "VehicleRoot of Car_3".
    m_spRoot->SetName(VeskString::Format("%s of %s_%d", "VehicleRoot", kArgs.m_kName.GetText(), iCreatedCount).GetText());
    m_spRoot->SetRotate(kArgs.m_kRotation);
    m_spRoot->SetTranslate(kArgs.m_kTranslation);
    if (kArgs.m_spParent) kArgs.m_spParent->AttachChild(m_spRoot);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
}

void CVeskGameObjectGraphicalVehicle::SetupShadowNode(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                      CVeskGameLevel* pkLevel) {
    // The root itself is checked first, because FindShadowNode only looks below the node it is
    // given.
    SgNode* pkShadowNode = NameIs(m_spRoot, "shadownode") ? m_spRoot.operator SgNode*() : FindShadowNode(m_spRoot);
    CVeskRCPtr<CVeskIniFile> spParentIni;
    if (pkShadowNode) {
        // The shadow node's parent INI becomes the lighting settings, and the shadow node leaves
        // the model. A shadow node without a parent stays in place.
        if (SgNode* pkParent = pkShadowNode->GetParent()) {
            spParentIni = CVeskGameLevel::ParseNodeIni(pkParent);
            DetachFromParent(pkShadowNode);
        }
    }
    // The shadow node is removed even when shadows are off or effects are not wanted; only the
    // lighting property is skipped.
    if (!GetVehicleGlobalOptions().m_bShadows || kArgs.m_bNoWheelOffsets || !kArgs.m_bWithEffects) return;
    for (unsigned int i = 0; i < m_spRoot->GetArrayCount(); ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(m_spRoot->GetAt(i));
        // Only the first direct child with no effects and no properties gets the lighting
        // property.
        if (pkChild && pkChild->GetEffectList().IsEmpty() && pkChild->GetPropertyList().IsEmpty()) {
            // Without a parent INI, an empty fake INI named after that child is used instead.
            if (!spParentIni.Get()) spParentIni = new CVeskIniFakeFile(VeskString(pkChild->GetName() ? pkChild->GetName() : ""), VeskString(""));
            AddLightingProperty(kArgs, pkLevel, pkChild, spParentIni.Get());
            break;
        }
    }
}

void CVeskGameObjectGraphicalVehicle::AddLightingProperty(const CVeskGameObjectGraphicalVehicleType::CArgs& kArgs,
                                                          CVeskGameLevel* pkLevel, SgNode* pkNode, CVeskIniFile* pkIni) {
    // Shadows are cast for the owner car when it is known, otherwise for this object;
    // SetOwnerVehicle replaces the caster later.
    CVeskGameObject* pkCaster = GetOwnerVehicle() ? GetOwnerVehicle() : this;
    CVeskRCPtr<CVeskGameObjectLightingProperty> spProperty =
        new CVeskGameObjectLightingProperty(pkNode, pkLevel ? pkLevel->GetShadowRenderer() : nullptr, pkCaster);
    m_kLightingProperties.Add(spProperty);
    // Unless the car keeps its own shadow type, the INI's ShadowType is overwritten before Load
    // reads it: "Volume" for type 1 and "Quad" for anything else.
    if (kArgs.m_iKeepOwnShadowType != 1) {
        const VeskString kType(kArgs.m_iShadowType == 1 ? "Volume" : "Quad");
        VeskString* pkEntry = pkIni->GetOrAddSection("Lighting")->GetOrAddStringEntry("ShadowType", kType);
        VeskIniEntrySetValue(*pkEntry, kType);
    }
    spProperty->Load(pkIni);
    spProperty->SetEnabled(true);
    // Shadows start enabled only when the LOD casts shadows and shadows are allowed.
    spProperty->SetShadowsEnabled(m_spLODInfo->m_iShadowCasting && m_iShadowsAllowed);
}

void CVeskGameObjectGraphicalVehicle::FindWheels(bool bUnderRoot) {
    // Wheels hang under the root in every model this game loads; other layouts search the same tree.
    (void)bUnderRoot;
    FindWheelsIn(m_spRoot, IsLightingOn());
}

void CVeskGameObjectGraphicalVehicle::FindWheelsIn(SgNode* pkNode, bool bLightingOn) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        // The search does not go below a wheel node, but any other node is searched recursively.
        // Wheels are appended in tree order, and that order becomes the wheel index given to wheel
        // particle systems.
        if (strcasecmp(GetNodeIniValue(pkChild, "General", "Type", "").GetText(), "graphicalwheel") != 0) {
            FindWheelsIn(pkChild, bLightingOn);
            continue;
        }
        CGraphicalWheel kWheel;
        kWheel.Init(pkChild, bLightingOn);
        kWheel.SetLimits(m_kWheelOffsets);
        m_spLODInfo->m_kWheels.push_back(kWheel);
    }
}

void CVeskGameObjectGraphicalVehicle::CreateGlowables(SgNode* pkNode) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        // The search does not go below a glowable node, and each glow map is prepared before the
        // object is stored.
        if (!GetNodeIniValue(pkChild, "general", "glowable", "false").ToBool()) {
            CreateGlowables(pkChild);
            continue;
        }
        CVeskRCPtr<CGlowableObject> spGlowable = new CGlowableObject(pkChild);
        spGlowable->PrepareGlowMap();
        m_spLODInfo->m_kGlowables.Add(spGlowable);
    }
}

std::vector<CVeskGameObjectGraphicalVehicle::ParticleEntry> CVeskGameObjectGraphicalVehicle::ReadParticleSystemList(
    CVeskIniFile* pkIni, const char* pcSection, bool bWheels) {
    std::vector<ParticleEntry> kEntries;
    // The list section and its count are added with 0 when missing, so a missing list gives no
    // entries.
    CVeskIniSection* pkList = pkIni->GetOrAddSection(pcSection);
    const int iCount = pkList->GetIntOrAdd("count", 0);
    for (int i = 0; i < iCount; ++i) {
        // A missing name is written as "none", and that name then picks the entry's own section.
        const VeskString kName = pkList->GetStringOrAdd(VeskString::Format("%s_%d", "particlesystem", i).GetText(), "none");
        CVeskIniSection* pkEntry = pkIni->GetOrAddSection(kName.GetText());
        ParticleEntry kEntry;
        kEntry.m_kIniName = pkEntry->GetStringOrAdd("inifile", "");
        if (bWheels) {
            // Both rear wheels are always included and any listed wheels are added after them. A
            // listed rear wheel therefore appears twice and later gets two systems. Unknown names
            // are dropped.
            kEntry.m_kWheels = {LEFT_REAR, RIGHT_REAR};
            const VeskString kWheels = pkEntry->GetString("Wheels", "");
            if (!kWheels.IsEmpty()) {
                const int iItems = VeskListItemCount(kWheels.GetText(), ',');
                for (int w = 0; w < iItems; ++w) {
                    VeskString kItem("");
                    VeskListItemString(kItem, kWheels.GetText(), ',', w);
                    const int iPosition = WheelPositionFromName(kItem.GetText());
                    if (iPosition != NO_WHEEL) kEntry.m_kWheels.push_back(iPosition);
                }
            }
        }
        kEntries.push_back(kEntry);
    }
    return kEntries;
}

bool CVeskGameObjectGraphicalVehicle::CreateSystemAdapter(SgNode* pkNode, const VeskString& kIniName, bool bCreateMissing,
                                                          int iWheelIndex, int iWheelPosition, CVeskGameLevel* pkLevel) {
    const VeskString kPath = CVeskSgApplication::DataPath("vehicle", kIniName.GetText());
    // bCreateMissing is passed straight to the file system, and a null file means no adapter is
    // made.
    CVeskIniFile* pkSystemIni = CVeskIniFileSystem::GetDefault()->LoadFile(kPath, bCreateMissing);
    if (!pkSystemIni) return false;
    // Holds a reference so the file stays alive while the adapter reads it.
    const CVeskRCPtr<CVeskIniFile> spHold = pkSystemIni;
    const int iBefore = m_kAdapters.GetCount();
    CreateVehicleAdapter(m_kAdapters, m_spRoot, pkNode, pkSystemIni, iWheelIndex, iWheelPosition, pkLevel);
    // Success is judged only by the adapter list growing.
    return m_kAdapters.GetCount() > iBefore;
}

void CVeskGameObjectGraphicalVehicle::CreateParticleSystems(CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    std::vector<ParticleEntry> kCollision;
    if (pkIni->FindSection("collisionparticlesystems")) {
        kCollision = ReadParticleSystemList(pkIni, "collisionparticlesystems", false);
    } else {
        // Without a list section, a single default collision system is used.
        kCollision.push_back({VeskString("collision_particles.ini"), {}});
    }
    int iCollisionSystems = 0;
    for (const ParticleEntry& kEntry : kCollision) {
        const SgPointer<SgNode> spNode = new SgNode;
        // Collision systems get a fresh node and no wheel, with index and position -1.
        if (CreateSystemAdapter(spNode, kEntry.m_kIniName, true, -1, -1, pkLevel)) ++iCollisionSystems;
    }

    std::vector<ParticleEntry> kScratch;
    if (pkIni->FindSection("ScratchParticleSystems")) {
        kScratch = ReadParticleSystemList(pkIni, "ScratchParticleSystems", false);
    } else if (kOptions.m_iScratchParticleSystemCount > 0 && iCollisionSystems > 0) {
        for (int i = 0; i < kOptions.m_iScratchParticleSystemCount; ++i)
            kScratch.push_back({kOptions.m_kScratchParticleSystemIniFileName, {}});
    }
    for (const ParticleEntry& kEntry : kScratch) {
        const SgPointer<SgNode> spNode = new SgNode;
        CreateSystemAdapter(spNode, kEntry.m_kIniName, false, -1, -1, pkLevel);
    }

    std::vector<ParticleEntry> kWheelSystems;
    if (pkIni->FindSection("wheelparticlesystems")) {
        kWheelSystems = ReadParticleSystemList(pkIni, "wheelparticlesystems", true);
    } else {
        // Without a list section, skid smoke and water splash go on both rear wheels.
        kWheelSystems.push_back({VeskString("skid_smoke.ini"), {LEFT_REAR, RIGHT_REAR}});
        kWheelSystems.push_back({VeskString("water_splash.ini"), {LEFT_REAR, RIGHT_REAR}});
    }
    std::vector<CGraphicalWheel>& kWheels = m_spLODInfo->m_kWheels;
    for (const ParticleEntry& kEntry : kWheelSystems) {
        for (size_t w = 0; w < kWheels.size(); ++w) {
            const int iPosition = kWheels[w].GetPosition();
            // Each wheel gets one system for every time its position appears in the entry's list,
            // so a position listed twice makes two.
            const auto iTimes = std::count(kEntry.m_kWheels.begin(), kEntry.m_kWheels.end(), iPosition);
            for (long n = 0; n < iTimes; ++n) {
                SgNode* pkWheel = kWheels[w].GetNode();
                const SgPoint3& kAt = pkWheel->GetTranslate();
                const float fRadius = pkWheel->GetWorldBound().m_fRadius;
                const SgPointer<SgNode> spNode = new SgNode;
                spNode->SetName(
                    VeskString::Format("PARTSYS %s %s", WheelPositionName(iPosition), kEntry.m_kIniName.GetText()).GetText());
                // The emitter sits below the wheel by its bound radius plus 2, and 2 back on z.
                // For example, a wheel at (1, 3, -4) with radius 2 gives (1, -1, -6).
                spNode->SetTranslate(SgPoint3(kAt.x, kAt.y - (fRadius + 2.0f), kAt.z - 2.0f));
                CreateSystemAdapter(spNode, kEntry.m_kIniName, true, static_cast<int>(w), iPosition, pkLevel);
            }
        }
    }
}

void CVeskGameObjectGraphicalVehicle::CollectTextureEffects(SgNode* pkNode) {
    if (!pkNode) return;
    // Holds a reference because the node may detach itself below while its parent is still
    // iterating.
    const SgPointer<SgNode> spKeep = pkNode;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (auto* pkChildNode = SgDynamicCast<SgNode>(pkChild)) {
            CollectTextureEffects(pkChildNode);
        } else if (auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkChild)) {
            m_kTextureEffects.Add(SgPointer<SgTextureEffect>(pkEffect));
            pkEffect->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
        }
    }
    // A child detached above may leave the node empty too.
    if (pkNode->GetChildCount() == 0) DetachFromParent(pkNode);
}

void CVeskGameObjectGraphicalVehicle::CompactChildArrays(SgNode* pkNode) {
    if (!pkNode) return;
    // Each node is compacted before its children are walked. A child that is not a node casts to
    // null and returns at once.
    pkNode->CompactChildren();
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) CompactChildArrays(SgDynamicCast<SgNode>(pkNode->GetAt(i)));
}

// ---- Colour sets

bool CVeskGameObjectGraphicalVehicle::SelectColorSet(int iIndex) {
    // Fails without any change when colour sets are disabled or the index is out of range.
    if (!m_bColorSetsEnabled || iIndex < 0 || iIndex >= GetColorSetCount()) return false;
    m_iColorSet = iIndex;
    if (SgNode* pkModel = m_spLODInfo->m_spModelNode) m_kVertexPaint.Apply(pkModel, m_kColorSets[static_cast<size_t>(iIndex)]);
    // The morph repaints a dented part in the colours it holds: a set chosen after the morph was
    // set up (the race's colour for the car) would otherwise turn back to the first at the first hit.
    if (CVehicleMorph* pkMorph = m_spLODInfo->m_spMorph.Get()) pkMorph->CopyColourSet(this);
    return true;
}

// ---- Surface effects

void CVeskGameObjectGraphicalVehicle::SetSurfaceFlag(uint8_t* pucFlags, int iWheel, bool bOn) {
    // Wheels outside 0..3 are ignored. Only a real change raises m_ucSurfaceChanged, so repeated
    // identical inputs trigger no update.
    if (iWheel < 0 || iWheel > 3) return;
    const uint8_t ucOn = bOn ? 1 : 0;
    if (pucFlags[iWheel] == ucOn) return;
    pucFlags[iWheel] = ucOn;
    m_ucSurfaceChanged = 1;
}

void CVeskGameObjectGraphicalVehicle::SetSkidFlags(bool bOn) {
    for (int w = 0; w < 4; ++w) SetSkidding(w, bOn);
}

void CVeskGameObjectGraphicalVehicle::SetTurboActive(bool bActive) {
    const uint8_t ucOn = bActive ? 1 : 0;
    if (m_ucTurbo == ucOn) return;
    m_ucTurbo = ucOn;
    m_ucSurfaceChanged = 1;
}

void CVeskGameObjectGraphicalVehicle::SetDamageLevel(float fDamage) {
    // The comparison is exact, so any different value marks a change.
    if (m_fDamageLevel == fDamage) return;
    m_fDamageLevel = fDamage;
    m_ucSurfaceChanged = 1;
}

void CVeskGameObjectGraphicalVehicle::AddCollision(float fStrength, const SgPoint3& kPoint) {
    // Only a hit stronger than the one pending since the last update is kept, together with its
    // point; UpdateSurfaceEffects resets the strength to 0.
    if (fStrength <= m_fCollisionStrength) return;
    m_fCollisionStrength = fStrength;
    m_kCollisionPoint = kPoint;
    m_ucSurfaceChanged = 1;
}

bool CVeskGameObjectGraphicalVehicle::StartSpark(CVehicleAbstractSFXAdapter* pkAdapter, float fStrength) {
    auto* pkParticles = dynamic_cast<CVehicleParticleSystemAdapter*>(pkAdapter);
    CParticleSystem* pkSystem = pkParticles ? pkParticles->GetParticleSystem() : nullptr;
    // Only a particle adapter whose system exists and is idle can spark. A running one returns
    // false, so the next adapter of the same kind may take the hit.
    if (!pkSystem || pkParticles->IsRunning()) return false;
    // Switching off and then on puts the adapter through its switch-on, whatever active state it
    // was left in.
    pkAdapter->SetActive(false);
    pkAdapter->SetActive(true);
    pkSystem->Restart();
    // Sparks start from 80% of the collision point's vector, and their amount is the strength
    // capped at 1.
    pkSystem->SetSourceTranslation(m_kCollisionPoint * 0.8f);
    pkSystem->SetClamped01(std::min(1.0f, fStrength));
    return true;
}

void CVeskGameObjectGraphicalVehicle::UpdateSurfaceEffects() {
    if (!m_ucSurfaceChanged) return;
    // The flag and the pending collision strength are read and cleared before the adapters run, so
    // each collision sparks at most once.
    m_ucSurfaceChanged = 0;
    const float fStrength = m_fCollisionStrength;
    m_fCollisionStrength = 0.0f;
    bool bDamageStarted = false;
    bool bScratchStarted = false;
    for (int i = 0; i < m_kAdapters.GetCount(); ++i) {
        CVehicleAbstractSFXAdapter* pkAdapter = m_kAdapters[i].Get();
        const int w = pkAdapter->GetWheelPosition();
        const bool bWheel = w >= 0 && w <= 3;
        // Adapters without a wheel read every flag as off.
        const auto Flag = [bWheel, w](const uint8_t* pucFlags) { return bWheel && pucFlags[w] != 0; };
        switch (pkAdapter->GetKind()) {
            case kEffectSkidSmoke:
                pkAdapter->SetActive(Flag(m_aucSkidding) && !Flag(m_aucInWater) && !Flag(m_aucOnDust) && !Flag(m_aucOnGrass));
                break;
            case kEffectTurboSparks: pkAdapter->SetActive(m_ucTurbo != 0); break;
            case kEffectWaterSplash: pkAdapter->SetActive(Flag(m_aucInWater)); break;
            case kEffectGrass: pkAdapter->SetActive(Flag(m_aucOnGrass)); break;
            case kEffectTarmac: pkAdapter->SetActive(Flag(m_aucOnTarmac)); break;
            case kEffectDust: pkAdapter->SetActive(Flag(m_aucOnDust) && !Flag(m_aucInWater)); break;
            case kEffectDamageSparks:
                // Only the first adapter that actually starts takes a hit. A strength at the
                // threshold gives 0.2, and each 0.15 above it adds 0.8; for example, threshold +
                // 0.075 gives 0.6. StartSpark caps values above 1.
                if (!bDamageStarted && fStrength > m_fDamageSparkThreshold) {
                    bDamageStarted = StartSpark(
                        pkAdapter, 0.2f + 0.8f * (fStrength - m_fDamageSparkThreshold) / 0.15f);
                }
                break;
            case kEffectScratchSparks:
                if (!bScratchStarted && fStrength > m_fScratchSparkThreshold) {
                    // Scratch strength runs from 0.1 at its own threshold to 1.0 at the damage
                    // threshold; halfway between the two gives 0.55.
                    bScratchStarted = StartSpark(pkAdapter, 0.1f + 0.9f * (fStrength - m_fScratchSparkThreshold) /
                                                                       (m_fDamageSparkThreshold - m_fScratchSparkThreshold));
                }
                break;
            case kEffectEngineFire:
            // Engine effects switch on from damage 0.5, and the director then sets their strength
            // and colour each frame.
            case kEffectEngineSmoke: pkAdapter->SetActive(m_fDamageLevel >= 0.5f); break;
            default: break;
        }
    }
}

// ---- Lights

void CVeskGameObjectGraphicalVehicle::SetLightInputs(const CGraphicalVehicleDrivingState& kState) {
    // The brake counts only above 0.001. The rear light shows with the headlights or the brake,
    // the reversing light shows when the drive direction is 0, and the indicators are always off
    // here.
    const bool bBrake = kState.m_fBrake > 0.001f;
    m_aiWantedLights[LIGHT_BRAKE] = bBrake ? 1 : 0;
    m_aiWantedLights[LIGHT_HEAD] = kState.m_bHeadlight ? 1 : 0;
    m_aiWantedLights[LIGHT_REAR] = kState.m_bHeadlight || bBrake ? 1 : 0;
    m_aiWantedLights[LIGHT_REVERSING] = kState.m_iDriveDirection == 0 ? 1 : 0;
    m_aiWantedLights[LIGHT_SIREN] = kState.m_bSiren ? 1 : 0;
    m_aiWantedLights[LIGHT_LEFT] = 0;
    m_aiWantedLights[LIGHT_RIGHT] = 0;
}

int CVeskGameObjectGraphicalVehicle::EffectiveLight(int iLight) const {
    // A lamp shows only when it is wanted and not marked broken.
    return m_aiWantedLights[iLight] == 1 && m_aiDamagedLights[iLight] != 1 ? 1 : 0;
}

namespace {

// The lamp an effect kind shows, or -1.
int LightOfKind(int iKind) {
    switch (iKind) {
        case kEffectRearLight: return CVeskGameObjectGraphicalVehicle::LIGHT_REAR;
        case kEffectBrakeLight: return CVeskGameObjectGraphicalVehicle::LIGHT_BRAKE;
        case kEffectHeadlight: return CVeskGameObjectGraphicalVehicle::LIGHT_HEAD;
        case kEffectReversingLight: return CVeskGameObjectGraphicalVehicle::LIGHT_REVERSING;
        case kEffectRightIndicator: return CVeskGameObjectGraphicalVehicle::LIGHT_RIGHT;
        case kEffectLeftIndicator: return CVeskGameObjectGraphicalVehicle::LIGHT_LEFT;
        default: return -1;
    }
}

}  // namespace

void CVeskGameObjectGraphicalVehicle::UpdateLights() {
    CVeskPropertyChanger* pkHook = m_spLODInfo->m_spTextureChanger.Get();
    if (!pkHook) {
        // Without a texture changer, no lamp counts as broken.
        std::fill(std::begin(m_aiDamagedLights), std::end(m_aiDamagedLights), 0);
    } else if (pkHook->IsChanged() || std::count(std::begin(m_aiDamagedLights), std::end(m_aiDamagedLights), -1) > 0) {
        std::fill(std::begin(m_aiDamagedLights), std::end(m_aiDamagedLights), 0);
        for (int i = 0; i < pkHook->GetItemCount(); ++i) {
            const CVeskPropertyChangeItem* pkItem = pkHook->GetItem(i);
            if (!pkItem->IsChanged()) continue;
            switch (pkItem->GetEffectKind()) {
                case kEffectHeadlight: m_aiDamagedLights[LIGHT_HEAD] = 1; break;
                case kEffectRightIndicator: m_aiDamagedLights[LIGHT_RIGHT] = 1; break;
                case kEffectLeftIndicator: m_aiDamagedLights[LIGHT_LEFT] = 1; break;
                case kEffectRearLight:
                case kEffectBrakeLight:
                case kEffectReversingLight:
                    // One broken lamp cluster takes the whole rear group.
                    m_aiDamagedLights[LIGHT_BRAKE] = 1;
                    m_aiDamagedLights[LIGHT_REAR] = 1;
                    m_aiDamagedLights[LIGHT_REVERSING] = 1;
                    break;
                default: break;
            }
        }
        // Cleared so the same damage is not rebuilt on the next frame.
        pkHook->SetChanged(false);
    }

    const int iSiren = EffectiveLight(LIGHT_SIREN);
    // The siren is handled on its own: LightOfKind has no siren case, so only this block switches
    // siren adapters.
    if (iSiren != m_aiAppliedLights[LIGHT_SIREN]) {
        m_aiAppliedLights[LIGHT_SIREN] = iSiren;
        for (int i = 0; i < m_kAdapters.GetCount(); ++i)
            if (m_kAdapters[i]->GetKind() == kEffectSiren) m_kAdapters[i]->SetActive(iSiren == 1);
    }

    bool bChanged = false;
    // Adapters and glowables are touched only when some lamp's effective state differs from the
    // applied one; then every applied state is refreshed at once.
    for (int l = LIGHT_BRAKE; l < LIGHT_COUNT; ++l) bChanged = bChanged || EffectiveLight(l) != m_aiAppliedLights[l];
    if (!bChanged) return;
    for (int l = 0; l < LIGHT_COUNT; ++l) m_aiAppliedLights[l] = EffectiveLight(l);
    for (int i = 0; i < m_kAdapters.GetCount(); ++i) {
        const int iLight = LightOfKind(m_kAdapters[i]->GetKind());
        if (iLight >= 0) m_kAdapters[i]->SetActive(m_aiAppliedLights[iLight] == 1);
    }
    CVeskArray<CVeskRCPtr<CGlowableObject>>& kGlowables = m_spLODInfo->m_kGlowables;
    for (int i = 0; i < kGlowables.GetCount(); ++i) {
        const int iLight = LightOfKind(kGlowables[i]->GetKind());
        if (iLight >= 0) kGlowables[i]->SetGlowing(m_aiAppliedLights[iLight] == 1);
    }
}

void CVeskGameObjectGraphicalVehicle::UpdateShadows(bool bEnable, const CVeskGameFrameInfo& kInfo) {
    if (!GetVehicleGlobalOptions().m_bShadows) return;
    // A state of 1 means shadows on and 2 means shadows off.
    const uint8_t ucWanted = m_spLODInfo->m_iShadowCasting && m_iShadowsAllowed && bEnable ? 1 : 2;
    const bool bChange = ucWanted != m_ucShadowState;
    m_ucShadowState = ucWanted;
    for (int i = 0; i < m_kLightingProperties.GetCount(); ++i) {
        CVeskGameObjectLightingProperty* pkProperty = m_kLightingProperties[i].Get();
        // On a change, every property is set and updated. Without a change, properties update only
        // while shadows are on.
        if (bChange) {
            pkProperty->SetShadowsEnabled(ucWanted == 1);
            pkProperty->Update(kInfo);
        } else if (ucWanted == 1) {
            pkProperty->Update(kInfo);
        }
    }
}

void CVeskGameObjectGraphicalVehicle::UpdateLighting(const CVeskGameFrameInfo& kInfo, bool bEnable) {
    CVehicleLighting* pkLighting = m_spLighting.Get();
    if (!pkLighting || !bEnable) return;
    // The car's own visibility record names the chunk the track sample starts from.
    pkLighting->Update(GetVizInfo(), m_spRoot ? m_spRoot->GetTranslate() : SgPoint3(0, 0, 0), kInfo);
}

bool CVeskGameObjectGraphicalVehicle::IsLightingOn() const {
    const auto* pkType = dynamic_cast<const CVeskGameObjectGraphicalVehicleType*>(GetType());
    // Lighting counts as on when the object has its lighting flag or its type reports an effect
    // change.
    return HasFlag(FLAG_LIGHTING) || (pkType && pkType->IsEffectChange());
}

void CVeskGameObjectGraphicalVehicle::SetEnvMapsEnabled(bool bEnabled) {
    for (int i = 0; i < m_kTextureEffects.GetCount(); ++i) m_kTextureEffects[i]->SetSwitch(bEnabled);
}

// ---- Damage

void CVeskGameObjectGraphicalVehicle::ReportRegions(const std::vector<size_t>& kRegions, const std::vector<float>& kChanges) {
    CVehicleMorph* pkMorph = m_spLODInfo->m_spMorph.Get();
    if (!pkMorph) return;
    // Every morph target is marked dirty on any report, even when there is no texture changer.
    for (CVehicleMorph::CMorphTarget& kTarget : pkMorph->GetTargets()) kTarget.m_bDirty = true;
    CVeskPropertyChanger* pkHook = m_spLODInfo->m_spTextureChanger.Get();
    if (!pkHook || kRegions.empty()) return;
    std::vector<CVeskPropertyChanger::CDamagePoint> kPoints;
    for (size_t i = 0; i < kRegions.size(); ++i) {
        const CVehicleMorph::CMorphRegion& kRegion = pkMorph->GetRegions()[kRegions[i]];
        // Each reported region becomes a damage point with its centre, squared radius and change.
        // A change that clamping reduced to 0 is passed on as well.
        kPoints.push_back({kRegion.m_kCentre, kRegion.m_fRadiusSquared, kChanges[i]});
    }
    pkHook->ApplyDamage(kPoints.data(), static_cast<int>(kPoints.size()));
}

void CVeskGameObjectGraphicalVehicle::AddDamageAt(float fAmount, const SgPoint3& kPoint) {
    CVehicleMorph* pkMorph = m_spLODInfo->m_spMorph.Get();
    if (!m_spLODInfo->m_iDamageModel || !pkMorph) return;
    std::vector<CVehicleMorph::CMorphRegion>& kRegions = pkMorph->GetRegions();
    std::vector<size_t> kListed;
    std::vector<float> kDistances;
    float fWeightSum = 0.0f;
    for (size_t r = 0; r < kRegions.size(); ++r) {
        const SgPoint3 kDelta = kPoint - kRegions[r].m_kCentre;
        const float fSquared = kDelta.x * kDelta.x + kDelta.y * kDelta.y + kDelta.z * kDelta.z;
        // Regions whose radius does not reach the point are skipped.
        if (fSquared >= kRegions[r].m_fRadiusSquared) continue;
        const float fDistance = std::sqrt(fSquared);
        // A point within 0.1 of a centre gives all the damage to that region and returns, so
        // regions listed before it get nothing.
        if (fDistance <= kRegionCentreDistance) {
            const float fOld = kRegions[r].m_fDamage;
            kRegions[r].m_fDamage = std::clamp(fOld + fAmount, 0.0f, 1.0f);
            ReportRegions({r}, {kRegions[r].m_fDamage - fOld});
            return;
        }
        kListed.push_back(r);
        kDistances.push_back(fDistance);
        // A distance of exactly 0 is caught by the centre test above, so 1 / fDistance stays
        // finite.
        fWeightSum += 1.0f / fDistance;
    }
    if (kListed.empty()) return;
    const bool bByDistance = GetVehicleGlobalOptions().m_bUseDamageModel;
    std::vector<float> kChanges;
    for (size_t i = 0; i < kListed.size(); ++i) {
        CVehicleMorph::CMorphRegion& kRegion = kRegions[kListed[i]];
        // With regions at distances 0.5 and 1.0, the inverse distances are 2 and 1 and their sum
        // is 3. Weighted by distance, the regions get 2/3 and 1/3 of the amount; otherwise each
        // gets the amount divided by 3.
        const float fWeight = bByDistance ? 1.0f / kDistances[i] : 1.0f;
        const float fOld = kRegion.m_fDamage;
        // Damage stays within 0..1, and the reported change is the clamped difference.
        kRegion.m_fDamage = std::clamp(fOld + fAmount * fWeight / fWeightSum, 0.0f, 1.0f);
        kChanges.push_back(kRegion.m_fDamage - fOld);
    }
    ReportRegions(kListed, kChanges);
}

void CVeskGameObjectGraphicalVehicle::ChangeAllDamage(float fAmount) {
    // Stored even when there is no damage model.
    m_fLastDamageChange = fAmount;
    CVehicleMorph* pkMorph = m_spLODInfo->m_spMorph.Get();
    if (!m_spLODInfo->m_iDamageModel || !pkMorph) return;
    std::vector<size_t> kAll;
    std::vector<float> kChanges;
    for (size_t r = 0; r < pkMorph->GetRegions().size(); ++r) {
        CVehicleMorph::CMorphRegion& kRegion = pkMorph->GetRegions()[r];
        const float fOld = kRegion.m_fDamage;
        // The amount is subtracted, so a positive amount repairs. For example, region damage 0.3
        // with amount 0.5 ends at 0 with a change of -0.3.
        kRegion.m_fDamage = std::clamp(fOld - fAmount, 0.0f, 1.0f);
        kAll.push_back(r);
        kChanges.push_back(kRegion.m_fDamage - fOld);
    }
    ReportRegions(kAll, kChanges);
    // The ghost shows its damage at once.
    if (m_iKind == 5) {
        const size_t uiTargets = pkMorph->GetTargets().size();
        // UpdateNext is called once for each morph target.
        for (size_t t = 0; t < uiTargets; ++t) pkMorph->UpdateNext(SgAVObject::NO_CONTROLLER_TIME);
    }
}

void CVeskGameObjectGraphicalVehicle::PrepareDamageModelNode(SgNode* pkNode, bool bKeep, uint32_t uiFlags) {
    if (!pkNode) return;
    // This object's own INI overrides each inherited bit: true sets the bit and false clears it.
    const auto Flags = [uiFlags](const SgObject* pkObject) {
        uint32_t ui = uiFlags;
        if (GetNodeIniValue(pkObject, "general", "texturechange", "false").ToBool())
            ui |= TEXTURE_CHANGE_BIT;
        else
            ui &= ~TEXTURE_CHANGE_BIT;
        if (GetNodeIniValue(pkObject, "General", "Morphable", "0").ToBool())
            ui |= MORPHABLE_BIT;
        else
            ui &= ~MORPHABLE_BIT;
        return ui;
    };
    uiFlags = Flags(pkNode);
    // Properties and effects are stripped from the node unless kept nodes are wanted and this node
    // changes texture.
    if (!bKeep || !(uiFlags & TEXTURE_CHANGE_BIT)) {
        RemoveAllProperties(pkNode);
        pkNode->DetachAllEffects();
    }
    // Holds a reference while children are detached below.
    const SgPointer<SgNode> spKeep = pkNode;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkChild)) {
            // A geometry's own text may mark it too; the node's marks cover all its geometry.
            const uint32_t uiOwn = uiFlags | Flags(pkGeometry);
            // Geometry with neither mark leaves the tree. The rest keeps only vertices, colours
            // and triangles, and also keeps its properties when kept for texture change.
            if (!(uiOwn & (MORPHABLE_BIT | TEXTURE_CHANGE_BIT))) {
                pkNode->DetachChildAt(i);
                continue;
            }
            if (!(bKeep && (uiOwn & TEXTURE_CHANGE_BIT))) RemoveAllProperties(pkGeometry);
            KeepVerticesAndColors(pkGeometry);
        } else if (auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkChild)) {
            bool bAffectsChanging = false;
            for (auto kPos = pkEffect->GetAffectedNodeList().GetHeadPos(); kPos && !bAffectsChanging;) {
                SgNode* pkAffected = pkEffect->GetAffectedNodeList().GetNext(kPos);
                bAffectsChanging = GetNodeIniValue(pkAffected, "general", "texturechange", "false").ToBool();
            }
            // A texture effect stays only when keeping is on and it affects at least one
            // texture-changing node. Otherwise it first lets go of its affected nodes, then leaves
            // the tree.
            if (!(bKeep && bAffectsChanging)) {
                pkEffect->DetachAllAffectedNodes();
                pkNode->DetachChildAt(i);
            }
        } else if (auto* pkChildNode = SgDynamicCast<SgNode>(pkChild)) {
            // Child nodes inherit the flags as changed by this node's own INI.
            PrepareDamageModelNode(pkChildNode, bKeep, uiFlags);
        }
    }
}

// ---- Owner

CVeskGameObject* CVeskGameObjectGraphicalVehicle::GetOwnerVehicle() const {
    return static_cast<CVeskGameObject*>(m_kOwner.Get());
}

void CVeskGameObjectGraphicalVehicle::SetOwnerVehicle(CVeskGameObject* pkVehicle) {
    m_kOwner = pkVehicle;
    // The particle systems follow the car and its state steers them.
    if (pkVehicle)
        for (int i = 0; i < m_kAdapters.GetCount(); ++i) m_kAdapters[i]->AttachToVehicle(pkVehicle);
    // The shadows follow the car, not its visible part.
    for (int i = 0; i < m_kLightingProperties.GetCount(); ++i)
        m_kLightingProperties[i]->SetShadowCaster(pkVehicle ? pkVehicle : this);
}
