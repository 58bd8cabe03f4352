/*
 * Builds chains of particle systems for scene nodes, and runs the pools and shared render state
 * those systems draw from. CreateObject finds the description (the given INI, the node's parsed
 * text, or a shared file the node names) and makes one CParticleSystem per layer, linked through
 * SetNext and SetUpdateParent. ReadLayer fills each system from its layer's system and particle
 * sections. Systems then borrow particle records and triangle geometry and give them back.
 * Returned geometry becomes reusable only after the type's Update purges it from the renderers,
 * and render properties are made lazily and shared by every system of the type.
 */
#include "game/effects/particles/CParticleSystemType.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectNodePath.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CSgDirectedTriangles.h"
#include "game/effects/particles/ParticleRenderProperties.h"
#include "game/effects/particles/SgParticleSystemNode.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgSceneUtil.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

// Comma-separated floats read item by item with atof; missing items keep their value.
void ReadFloatList(const VeskString& kText, float* pfOut, int iCount) {
    const char* pcAt = kText.GetText();
    // Each pass parses from pcAt, then moves just past the next comma, and the loop stops when no
    // comma is left. For "1,2" with a count of 3, items 0 and 1 become 1 and 2, and item 2 keeps
    // its value. A non-numeric item reads as 0.
    for (int i = 0; i < iCount && pcAt && *pcAt; ++i) {
        pfOut[i] = static_cast<float>(std::atof(pcAt));
        pcAt = std::strchr(pcAt, ',');
        if (pcAt) ++pcAt;
    }
}

// Reads a key as "x,y,z". Items the text lacks stay 0, so "5" gives (5,0,0).
SgPoint3 GetPoint3(CVeskIniFile* pkIni, const char* pcSection, const char* pcKey, const char* pcDefault) {
    VeskString kText;
    pkIni->GetString(kText, pcSection, pcKey, pcDefault);
    float af[3] = {0, 0, 0};
    ReadFloatList(kText, af, 3);
    return SgPoint3(af[0], af[1], af[2]);
}

// Works like GetPoint3, for two items.
SgPoint2 GetPoint2(CVeskIniFile* pkIni, const char* pcSection, const char* pcKey, const char* pcDefault) {
    VeskString kText;
    pkIni->GetString(kText, pcSection, pcKey, pcDefault);
    float af[2] = {0, 0};
    ReadFloatList(kText, af, 2);
    return SgPoint2(af[0], af[1]);
}

// Columns N, T1, T2: the fixed direction particles face and two axes across it.
SgMatrix3 FaceBasis(SgPoint3 N) {
    N.Unitize();
    // Crossing N with the x axis gives a vector across N. For N = (0,0,1), C = (0,1,0), T1 = C×N =
    // (1,0,0) and T2 = N×T1 = (0,1,0).
    SgPoint3 C = N.Cross(SgPoint3(1, 0, 0));
    // When N lies almost along x, the product is near zero, so the y axis is used instead: N =
    // (1,0,0) gives C = (0,0,1).
    if (C.Length() < 0.01f) C = N.Cross(SgPoint3(0, 1, 0));
    const SgPoint3 T1 = C.Cross(N);
    const SgPoint3 T2 = N.Cross(T1);
    SgMatrix3 kBasis;
    kBasis.SetCol(0, N.x, N.y, N.z);
    kBasis.SetCol(1, T1.x, T1.y, T1.z);
    kBasis.SetCol(2, T2.x, T2.y, T2.z);
    return kBasis;
}

// A shared file counts as missing when any of its messages starts with "File not found", even
// though the open handed back an object.
bool IsMissingFile(const CVeskIniFile* pkIni) {
    for (int i = 0; i < pkIni->GetMessageCount(); ++i)
        if (std::strncmp(pkIni->GetMessage(i).GetText(), "File not found", 14) == 0) return true;
    return false;
}

}  // namespace

CParticleSystemType::CParticleSystemType(CVeskSgTextureCache* pkTextureCache)
    : CVeskGameObjectType(TYPE_NAME),
      m_spTextureCache(pkTextureCache ? pkTextureCache : new CVeskSgTextureCache) {
    // Geometry given back during a frame becomes free in the type's update.
    SetNeedsUpdate(true);
}

CParticleSystemType::~CParticleSystemType() {
    // Every record ever lent lives in one of these slabs, so all records end with the type.
    for (int i = 0; i < m_kParticleSlabs.GetCount(); ++i) delete[] m_kParticleSlabs[i];
}

void CParticleSystemType::ReadSettings(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    // Only a file that has a morph gives one: the race set-up's file is not written to.
    if (CVeskIniSection* pkMorph = pkIni->FindSection("MorphColor")) {
        ReadMorphSettings(m_kColorMorph, pkMorph);
        m_bHasColorMorph = true;
    }
    // A missing key keeps the current value, so a later settings file without it does not undo an
    // earlier one.
    m_bUseColorMorphByDefault = pkIni->GetBool("ParticleSystem", "UseColorMorphByDefault", m_bUseColorMorphByDefault);
}

CParticle* CParticleSystemType::GetParticle() {
    CParticle* pkParticle = nullptr;
    // Returned records are reused last-in first-out, before any new slab space is cut.
    if (m_kFreeParticles.GetCount() > 0) {
        pkParticle = m_kFreeParticles[m_kFreeParticles.GetCount() - 1];
        m_kFreeParticles.RemoveAt(m_kFreeParticles.GetCount() - 1);
    } else {
        // Both pointers start null, so the first call with no free record makes the first slab.
        // After that a new slab of 256 is made only when the previous one is used up.
        if (m_pkSlabNext == m_pkSlabEnd) {
            CParticle* pkSlab = new CParticle[PARTICLE_SLAB_SIZE];
            m_kParticleSlabs.Add(pkSlab);
            m_pkSlabNext = pkSlab;
            m_pkSlabEnd = pkSlab + PARTICLE_SLAB_SIZE;
        }
        pkParticle = m_pkSlabNext++;
        // Counts only records cut from slabs, never reused ones.
        ++m_iAllocatedParticles;
    }
    // The high-water mark only rises; ReturnParticle lowers just the live count.
    if (++m_iLiveParticles > m_iMostLiveParticles) m_iMostLiveParticles = m_iLiveParticles;
    return pkParticle;
}

void CParticleSystemType::ReturnParticle(CParticle* pkParticle) {
    // A null pointer is ignored and leaves the live count as it is.
    if (!pkParticle) return;
    m_kFreeParticles.Add(pkParticle);
    --m_iLiveParticles;
}

CSgDirectedTriangles* CParticleSystemType::GetGeometry(int iVertexCount) {
    // The pool is keyed by the rounded count, so a request for 60 vertices (10 quads) is served by
    // any free 64-vertex geometry.
    const int iRounded = CSgDirectedTriangles::RoundedVertexCount(iVertexCount);
    CSgDirectedTriangles* pkGeometry = nullptr;
    // Only an exact count match is taken; a larger free geometry is not reused for a smaller
    // request.
    for (int i = 0; i < m_kFreeGeometries.GetCount(); ++i) {
        if (m_kFreeGeometries[i]->GetVertexCount() != iRounded) continue;
        pkGeometry = m_kFreeGeometries[i];
        const int iLast = m_kFreeGeometries.GetCount() - 1;
        // Entry i is removed by moving the last free entry into its slot, so the order of the free
        // list is not kept.
        m_kFreeGeometries[i] = m_kFreeGeometries[iLast];
        m_kFreeGeometries.RemoveAt(iLast);
        break;
    }
    if (!pkGeometry) {
        // m_kAllGeometries keeps the new geometry referenced for the type's life. The free and
        // recycle lists hold plain pointers and rely on that reference.
        SgPointer<CSgDirectedTriangles> spNew = new CSgDirectedTriangles(iRounded);
        spNew->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_kAllGeometries.Add(spNew);
        pkGeometry = spNew;
    }
    // Counts geometries handed out, new or reused; Update lowers it as recycled ones become free.
    ++m_iLiveGeometries;
    return pkGeometry;
}

void CParticleSystemType::RecycleGeometry(CSgDirectedTriangles* pkGeometry) {
    // Nothing is freed here, so geometry returned in the middle of a frame cannot be handed to
    // another system before Update.
    if (pkGeometry) m_kRecycleList.Add(pkGeometry);
}

void CParticleSystemType::Update(const CVeskGameFrameInfo&) {
    for (int i = 0; i < m_kRecycleList.GetCount(); ++i) {
        // Drops what the renderers cached for this shape's data before another system can refill
        // it.
        SgRendererList::PurgeGeometryData(m_kRecycleList[i]->GetModelData());
        m_kFreeGeometries.Add(m_kRecycleList[i]);
        --m_iLiveGeometries;
    }
    m_kRecycleList.Clear(false);
}

SgAlphaProperty* CParticleSystemType::GetAlphaProperty(int iBlendMode) {
    // An index outside 0..BLEND_MODE_COUNT-1, such as 7 or -1, shares mode 0's property.
    if (iBlendMode < 0 || iBlendMode >= BLEND_MODE_COUNT) iBlendMode = 0;
    SgPointer<SgAlphaProperty>& rspAlpha = m_aspAlpha[iBlendMode];
    if (!rspAlpha) {
        // Made once per mode, on first request, and reused by every system after that.
        rspAlpha = NewParticleAlphaProperty(iBlendMode);
    }
    return rspAlpha;
}

SgTexturingProperty* CParticleSystemType::GetTexturingProperty(SgTexture* pkTexture) {
    SgPointer<SgTexturingProperty> spTexturing;
    // Properties are shared per texture object and keyed by its address. A null texture gets key 0
    // and a property with no base texture.
    const intptr_t iKey = reinterpret_cast<intptr_t>(pkTexture);
    if (!m_kTexturing.GetAt(iKey, spTexturing)) {
        spTexturing = new SgTexturingProperty;
        if (pkTexture) spTexturing->SetBaseTexture(pkTexture);
        spTexturing->SetApplyMode(2);
        m_kTexturing.SetAt(iKey, spTexturing);
    }
    return spTexturing;
}

SgZBufferProperty* CParticleSystemType::GetZBufferProperty() {
    if (!m_spZBuffer) m_spZBuffer = NewParticleDepthProperty();
    return m_spZBuffer;
}

SgVertexColorProperty* CParticleSystemType::GetVertexColorProperty() {
    if (!m_spVertexColor) m_spVertexColor = NewParticleVertexColorProperty();
    return m_spVertexColor;
}

SgFadeProperty* CParticleSystemType::GetFadeProperty() {
    if (!m_spFade) {
        m_spFade = new SgFadeProperty;
        m_spFade->SetFading(false);
    }
    return m_spFade;
}

CVeskGameObject* CParticleSystemType::CreateObject(CVeskGameObjectDescription kDescription) {
    // Without a scene node there is nowhere to place a system.
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    CVeskRCPtr<CVeskIniFile> spParsed;
    // spParsed holds the parsed node text for the rest of the call, because pkIni points into it.
    if (!pkIni) {
        spParsed = CVeskGameLevel::ParseNodeIni(pkNode);
        pkIni = spParsed.Get();
    }
    if (!pkIni) return nullptr;

    // 1. The description lives in the shared file the node names, when it names one.
    const VeskString kIniFile = pkIni->GetOrAddSection("ParticleSystem")->GetStringOrAdd("IniFile", "");
    CVeskRCPtr<CVeskIniFile> spShared;
    if (!kIniFile.IsEmpty()) {
        CVeskIniFileSystem::OpenRef(spShared, CVeskSgApplication::DataPath("Ini", kIniFile.GetText()).GetText());
        // A failed open and a file that opened with a "File not found" message are both treated as
        // missing, and no system is made.
        if (!spShared.Get() || IsMissingFile(spShared.Get())) {
            VeskErrorLog(VeskString::Format("Particle system node '%s': INI file '%s' not found, no particle system made",
                                            pkNode->GetName() ? pkNode->GetName() : "", kIniFile.GetText())
                             .GetText());
            return nullptr;
        }
        AddExternalIni(spShared.Get());
        // From here on, every read comes from the shared file, not from the node's text.
        pkIni = spShared.Get();
    }

    // 2.
    CEffect::AdvanceRandomSeedIfAsked(pkIni);
    ApplyEffectChildrenAction(pkNode, false);

    // 3. One system per layer, each following the one before.
    const int iLayers = pkIni->GetInt("ParticleSystem", "LayerCount", 0) + 1;
    CParticleSystem* pkFirst = nullptr;
    CParticleSystem* pkPrevious = nullptr;
    // Used only in ReadLayer's log messages: the shared file's name if there is one, otherwise the
    // node's name.
    const char* pcFileName = kIniFile.IsEmpty() ? (pkNode->GetName() ? pkNode->GetName() : "") : kIniFile.GetText();
    for (int iLayer = 0; iLayer < iLayers; ++iLayer) {
        const char* pcNodeName = pkNode->GetName();
        auto* pkSystem = static_cast<CParticleSystem*>(
            NewInstance(VeskString::Format("%s_%d", pcNodeName ? pcNodeName : "", GetCreatedCount())));
        // A failed instance ends the chain, and the layers made so far are still returned.
        if (!pkSystem) break;
        // Each later layer is linked after the one before it and takes that one as its update
        // parent. The first layer becomes the return value.
        if (pkPrevious) {
            pkPrevious->SetNext(pkSystem);
            pkSystem->SetUpdateParent(pkPrevious);
        } else {
            pkFirst = pkSystem;
        }
        // Every layer starts at the node's world position and rotation before ReadLayer reads its
        // settings.
        pkSystem->PlaceAt(pkNode->GetWorldTranslate());
        pkSystem->m_kEmitterRotation = pkNode->GetWorldRotate();
        pkSystem->SetSourceNode(pkNode);
        ReadLayer(pkSystem, pkIni, iLayer, pcFileName);
        // The system's own node carries its bound; the level hangs it in the scene when the
        // system joins.
        SgPointer<SgParticleSystemNode> spSceneNode = new SgParticleSystemNode(pkSystem);
        spSceneNode->SetName(pcNodeName ? pcNodeName : "");
        // The node starts culled when the emitter is not enabled after ReadLayer has applied the
        // layer's settings.
        spSceneNode->SetAppCulled(!pkSystem->IsEmitterEnabled());
        pkSystem->SetSceneNode(spSceneNode);
        pkSystem->SetNode(spSceneNode, CVeskGameObject::VIZ_DYNAMIC);
        pkSystem->SetExtraNode(spSceneNode, true);
        pkSystem->UpdateNodeBound();
        pkSystem->SetVisibilityTracking(true);
        // Every layer reads the same unsuffixed animation section, but each gets its own property
        // object.
        if (CVeskIniSection* pkAnimation = pkIni->FindSection("ParticleSystemEnableAnimation")) {
            CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> spAnimation = new CVeskGameObjectFloatAnimationProperty;
            spAnimation->Load(pkAnimation, pkNode);
            pkSystem->SetEnableAnimation(spAnimation.Get());
        }
        pkPrevious = pkSystem;
    }
    return pkFirst;
}

void CParticleSystemType::ReadLayer(CParticleSystem* pkSystem, CVeskIniFile* pkIni, int iLayer, const char* pcFileName) {
    char acSystem[32];
    char acParticle[32];
    // Layer 0 uses the plain section names, and layer n appends n, as in "ParticleSystem2" and
    // "Particle2". 32 bytes hold any int suffix.
    if (iLayer == 0) {
        std::snprintf(acSystem, sizeof(acSystem), "ParticleSystem");
        std::snprintf(acParticle, sizeof(acParticle), "Particle");
    } else {
        std::snprintf(acSystem, sizeof(acSystem), "ParticleSystem%d", iLayer);
        std::snprintf(acParticle, sizeof(acParticle), "Particle%d", iLayer);
    }
    const char* S = acSystem;
    const char* P = acParticle;
    // Keys missing from the system section keep the settings' current value. Most particle-section
    // keys fall back to fixed defaults instead.
    CParticleSystemSettings& k = pkSystem->GetSettings();

    k.m_iCustomType = pkIni->GetInt(S, "CustomType", k.m_iCustomType);
    k.m_fElasticity = pkIni->GetFloat(S, "Elasticity", k.m_fElasticity);
    const int iMaximum = pkIni->GetInt(S, "MaximumNumber", k.m_iMaximumNumber);
    // Clamped to 0..MAXIMUM_NUMBER_LIMIT: 20000 becomes 10920 and -5 becomes 0, and each change is
    // logged with the file name.
    k.m_iMaximumNumber = iMaximum < 0 ? 0 : (iMaximum > MAXIMUM_NUMBER_LIMIT ? MAXIMUM_NUMBER_LIMIT : iMaximum);
    if (k.m_iMaximumNumber != iMaximum)
        VeskErrorLog(VeskString::Format("Particle system '%s': MaximumNumber %d out of 0..%d, %d used", pcFileName, iMaximum,
                                        MAXIMUM_NUMBER_LIMIT, k.m_iMaximumNumber)
                         .GetText());
    k.m_fGrowthAccelerator = pkIni->GetFloat(S, "GrowthAccelerator", k.m_fGrowthAccelerator);
    k.m_fGravity = pkIni->GetFloat(S, "Gravity", k.m_fGravity);
    k.m_fGenerationRadius = pkIni->GetFloat(S, "GenerationRadius", k.m_fGenerationRadius);
    k.m_bDistortion = pkIni->GetBool(S, "Distortion", k.m_bDistortion);
    k.m_fStretchTime = pkIni->GetFloat(S, "StretchTime", k.m_fStretchTime);
    const int iBlendMode = pkIni->GetInt(S, "BlendMode", k.m_iBlendMode);
    // An out-of-range BlendMode keeps the current mode rather than falling back to 0.
    if (iBlendMode >= 0 && iBlendMode < BLEND_MODE_COUNT) k.m_iBlendMode = iBlendMode;
    const float fStartRotation = pkIni->GetFloat(S, "StartRotation", 0.0f);
    // Any negative value is stored as -1. Otherwise degrees become radians, so 90 gives about
    // 1.571, and a missing key gives 0.
    k.m_fStartRotation = fStartRotation < 0.0f ? -1.0f : fStartRotation * CParticleSystem::DEGREES_TO_RADIANS;
    k.m_iGroundPlaneType = pkIni->GetInt(S, "GroundPlaneType", k.m_iGroundPlaneType);
    k.m_fGroundPlaneZ = pkIni->GetFloat(S, "GroundPlaneZ", k.m_fGroundPlaneZ);
    k.m_fAirFriction = pkIni->GetFloat(S, "AirFriction", k.m_fAirFriction);
    k.m_fBounceElasticity = pkIni->GetFloat(S, "BounceElasticity", k.m_fBounceElasticity);
    k.m_fDelayTime = pkIni->GetFloat(S, "DelayTime", k.m_fDelayTime);
    k.m_bMoving = pkIni->GetBool(S, "Moving", k.m_bMoving);
    // A missing key uses the type's default, which is -1 unless a race set one.
    pkSystem->SetMinCameraLODAdjust(pkIni->GetFloat(S, "MinCameraLODAdjust", m_fDefaultMinCameraLODAdjust));
    k.m_fCullRangeMeters = pkIni->GetFloat(S, "CullRangeMeters", k.m_fCullRangeMeters);
    const float fVisibleMeters = pkIni->GetFloat(S, "MaxVisibleRangeMeters", -1.0f);
    // A positive meter value is scaled by 10, so 50 gives 500. A missing or non-positive value
    // uses the type's default, where -1 means no limit.
    k.m_fMaxVisibleRange = fVisibleMeters > 0.0f ? fVisibleMeters * 10.0f : m_fDefaultMaxVisibleRange;
    const int iInterpolation = pkIni->GetInt(S, "InterpolatePosition", 0);
    // Values outside 0..3 fall back to 0.
    k.m_iInterpolation = iInterpolation >= 0 && iInterpolation <= 3 ? iInterpolation : 0;
    // Acts only when the source node is an SgNode.
    if (pkIni->GetBool(S, "RemoveChildren", false)) {
        if (auto* pkNode = SgDynamicCast<SgNode>(pkSystem->GetSourceNode()))
            for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
    }
    // The system is enabled unless the key says false.
    pkSystem->SetEnabled(pkIni->GetBool(S, "Enable", true));
    pkIni->GetString(k.m_kCollideResponse, S, "CollideResponse", "");
    k.m_iEnableCount = pkIni->GetInt(S, "MaxEnableCount", -1);
    // SizeFactor is a percentage: 25 gives a spread of 0.25.
    k.m_fSizeSpread = pkIni->GetFloat(S, "SizeFactor", 0.0f) * 0.01f;
    k.m_kTopLeftUV = GetPoint2(pkIni, S, "TopLeftUV", "0,0");
    k.m_kBottomRightUV = GetPoint2(pkIni, S, "BottomRightUV", "1,1");
    k.m_kOffset = GetPoint3(pkIni, S, "OffsetXYZ", "0,0,0");
    k.m_bUseLocalOffset = pkIni->GetBool(S, "UseLocalOffset", false);
    k.m_kFaceNormal = GetPoint3(pkIni, S, "FaceNormal", "0,0,0");
    // The zero default means no fixed facing, and the basis is then left as it was.
    if (k.m_kFaceNormal != SgPoint3()) k.m_kFaceBasis = FaceBasis(k.m_kFaceNormal);
    k.m_kConeAxis = GetPoint3(pkIni, S, "DirectionXYZ", "0,0,1");
    pkIni->GetString(k.m_kTexturePath, S, "TextureName", "Smoke.tga");
    // Loads the texture into the shared cache now; the returned texture is not kept here.
    m_spTextureCache->GetTexture(CVeskSgApplication::DataPath("Bitmaps", k.m_kTexturePath.GetText()).GetText());
    k.m_fMinSystemLife = pkIni->GetFloat(S, "MinimumLifeTime", -1.0f);
    k.m_fMaxSystemLife = pkIni->GetFloat(S, "MaximumLifeTime", -1.0f);
    pkSystem->SetVelocityFactor(pkIni->GetFloat(S, "SpeedCompensationFactor", 10.0f));

    k.m_fMinAngle = pkIni->GetFloat(P, "MinimumAngle", 0.0f);
    k.m_fMaxAngle = pkIni->GetFloat(P, "MaximumAngle", 10.0f);
    k.m_fMinSpeed = pkIni->GetFloat(P, "MinimumSpeed", 25.0f);
    k.m_fMaxSpeed = pkIni->GetFloat(P, "MaximumSpeed", 40.0f);
    k.m_fStartSize = pkIni->GetFloat(P, "StartSize", 5.0f);
    k.m_fEndSize = pkIni->GetFloat(P, "EndSize", 15.0f);
    k.m_fMinLife = pkIni->GetFloat(P, "MinimumLifeTime", 1.0f);
    k.m_fMaxLife = pkIni->GetFloat(P, "MaximumLifeTime", 2.0f);
    // Rotation speeds are given in degrees and stored in radians; the angles read above are not
    // converted.
    k.m_fMinSpin = pkIni->GetFloat(P, "MinimumRotationSpeed", 0.0f) * CParticleSystem::DEGREES_TO_RADIANS;
    k.m_fMaxSpin = pkIni->GetFloat(P, "MaximumRotationSpeed", 0.0f) * CParticleSystem::DEGREES_TO_RADIANS;
    k.m_fSpinMultiplier = pkIni->GetFloat(P, "RotationSpeedMultiplier", 1.0f);
    k.m_fMinAspect = pkIni->GetFloat(P, "MinAspectRatio", 1.0f);
    k.m_fMaxAspect = pkIni->GetFloat(P, "MaxAspectRatio", 1.0f);
    const int iJitter = pkIni->GetInt(P, "ColorJitter", 0);
    // Out-of-range jitter modes fall back to 0.
    k.m_iColorJitter = iJitter >= 0 && iJitter <= 3 ? iJitter : 0;
    k.m_fMinJitterTime = pkIni->GetFloat(P, "MinColorJitterTime", 0.1f);
    k.m_fMaxJitterTime = pkIni->GetFloat(P, "MaxColorJitterTime", 0.2f);
    k.m_bConstantDelay = pkIni->GetBool(P, "ForceConstantDelay", false);
    // Morphing needs both the key (the type's default when the key is missing) and a MorphColor
    // section already read by ReadSettings.
    const bool bMorph = pkIni->GetBool(P, "UseColorMorph", m_bUseColorMorphByDefault) && m_bHasColorMorph;

    // The system's life, drawn as a restart draws it.
    pkSystem->Restart();

    // Colour sets: the particle section always gives set 0.
    k.m_kStartColors.Clear(false);
    k.m_kEndColors.Clear(false);
    // Reads one start/end pair from a section, using opaque white when keys are missing and
    // morphing it when bMorph is set. The pair is appended as the next set.
    auto ReadColorSet = [&](const char* pcSection) {
        VeskString kText;
        pkIni->GetString(kText, pcSection, "StartColorRGBA", "1,1,1,1");
        SgColorA kStart = ParseColorA(kText.GetText(), 1);
        pkIni->GetString(kText, pcSection, "EndColorRGBA", "1,1,1,1");
        SgColorA kEnd = ParseColorA(kText.GetText(), 1);
        if (bMorph) {
            kStart = MorphColor(m_kColorMorph, kStart);
            kEnd = MorphColor(m_kColorMorph, kEnd);
        }
        k.m_kStartColors.Add(kStart);
        k.m_kEndColors.Add(kEnd);
    };
    ReadColorSet(P);
    // ExtraColorSet0 to ExtraColorSet9 are each looked up on their own, so a gap does not stop the
    // search. They carry no layer suffix, so every layer of the file reads the same extras.
    for (int i = 0; i < 10; ++i) {
        char acSet[32];
        std::snprintf(acSet, sizeof(acSet), "ExtraColorSet%d", i);
        if (pkIni->FindSection(acSet)) ReadColorSet(acSet);
    }
    // With only set 0 there is nothing to jitter between, so jitter is turned off whatever
    // ColorJitter said.
    if (k.m_kStartColors.GetCount() == 1) k.m_iColorJitter = 0;
}

// Each instance is bound to this type, so it can draw on the type's pools.
CVeskGameObject* CParticleSystemType::NewInstance(const VeskString& kName) { return new CParticleSystem(kName, this); }
