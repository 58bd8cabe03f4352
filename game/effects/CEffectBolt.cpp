/*
 * Draws a bolt from a source node to a target node as camera-facing triangle strips. Setup reads
 * the [BOLT] and BoltSkin sections and finds the nodes. Drawing calls IsInViewRange, which runs
 * UpdateForCamera once per frame time and camera: points jitter between the two ends in the
 * source's local space (ResizePoints, UpdatePoints), ComputeVertices writes them into skin 0's
 * strips, and each later skin copies the skin before it at its own frequency, so later skins show
 * earlier shapes. Skins are built on their first update and attached below the source node.
 */
#include "game/effects/CEffectBolt.h"

#include <algorithm>
#include <cstdio>

#include "Libraries/SgSDK/core/SgCollisionSwitch.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/CEffectNodePath.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectStrips.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// The colour written into every vertex of a built skin.
const SgColorA kBoltColour(1.0f, 0.5f, 0.5f, 1.0f);

// The node a setting names, with its children action; null when the name is empty or finds none.
SgAVObject* FindNamedNode(SgAVObject* pkNode, const VeskString& kName, bool bLogMiss) {
    // bLogMiss chooses FindOrLog for the source and target nodes, and the quiet Find for the
    // optional skin materials.
    if (kName.IsEmpty()) return nullptr;
    const CEffectNodePath kPath(pkNode, kName);
    SgAVObject* pkFound = bLogMiss ? kPath.FindOrLog(pkNode) : kPath.Find();
    if (pkFound) ApplyEffectChildrenAction(pkFound, false);
    return pkFound;
}

VeskString ReadEffectKey(CVeskIniFile* pkIni, const char* pcKey) {
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Effect") : nullptr;
    // This is the plain GetString, not the OrAdd form used for the BOLT keys.
    return pkSection ? pkSection->GetString(pcKey, "") : VeskString("");
}

}  // namespace

CEffectBolt::CEffectBolt(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectBolt::~CEffectBolt() = default;

// The two-letter codes are compared with StrCmpFlag; any unknown word gives camera space, while
// the default written to the text is "BS".
int CEffectBolt::ParseAmplitudeSpace(const VeskString& kWord) {
    struct SpaceName {
        const char* m_pcWord;
        int m_iSpace;
    };
    static constexpr SpaceName kSpaces[] = {{"BS", SPACE_BOLT}, {"OS", SPACE_OBJECT}, {"WS", SPACE_WORLD}, {"CS", SPACE_CAMERA}};
    for (const SpaceName& kSpace : kSpaces)
        if (StrCmpFlag(kWord.GetText(), kSpace.m_pcWord, 0) == 0) return kSpace.m_iSpace;
    return SPACE_CAMERA;
}

void CEffectBolt::ReadSettings(CVeskIniFile* pkIni) {
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("BOLT");
    m_bAdjustJointLength = pkSection->GetBoolOrAdd("AdjustJointLength", m_bAdjustJointLength);
    m_fAmplitude1 = pkSection->GetFloatOrAdd("Amplitude1", m_fAmplitude1);
    m_fAmplitude2 = pkSection->GetFloatOrAdd("Amplitude2", m_fAmplitude2);
    m_iAmplitudeSpace = ParseAmplitudeSpace(pkSection->GetStringOrAdd("AmplitudeVectorSpace", "BS"));
    const VeskString kVector = pkSection->GetStringOrAdd(
        "AmplitudeVector",
        VeskString::Format("%.2f,%.2f,%.2f", m_kAmplitudeVector.x, m_kAmplitudeVector.y, m_kAmplitudeVector.z));
    // The vector is taken only when exactly three comma-separated floats fill the whole string; %n
    // records where parsing stopped, so trailing text rejects it and the previous vector stays
    // ("0,1,0" is taken, "0,1,0x" is not). It is then unitized, so only its direction counts.
    float af[3] = {0.0f, 0.0f, 0.0f};
    int iEnd = 0;
    if (std::sscanf(kVector.GetText(), " %f , %f , %f %n", &af[0], &af[1], &af[2], &iEnd) == 3 &&
        kVector.GetText()[iEnd] == '\0') {
        m_kAmplitudeVector = SgPoint3(af[0], af[1], af[2]);
        m_kAmplitudeVector.Unitize();
    }
    m_fFrequency = pkSection->GetFloatOrAdd("Frequency", m_fFrequency);
    m_iNrPoints = pkSection->GetIntOrAdd("NrPoints", m_iNrPoints);
    m_iNrSkins = pkSection->GetIntOrAdd("NrSkins", m_iNrSkins);
    m_bSingleStrip = pkSection->GetBoolOrAdd("SingleStrip", m_bSingleStrip);
    m_bSmoothMovement = pkSection->GetBoolOrAdd("SmoothMovement", m_bSmoothMovement);
    m_fWidth = pkSection->GetFloatOrAdd("Width", m_fWidth);
}

void CEffectBolt::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    SetNode(pkNode, GetEffectVizMode());
    if (pkIni) ReadSettings(pkIni);
    // The points are spread by NrPoints - 1 and the separate strips take 4 vertices a segment.
    if (m_iNrPoints < 2 || m_iNrPoints > kMaxPoints) {
        VeskErrorLog(VeskString::Format("Effect node '%s': NrPoints %d %s", GetObjectNameForMessage(pkNode).GetText(),
                                        m_iNrPoints, m_iNrPoints < 2 ? "below 2, no bolt is drawn" : "too large, capped")
                         .GetText());
        // Too many points are capped to kMaxPoints; too few stay as they are, and UpdateForCamera
        // then hides every skin.
        m_iNrPoints = std::min(m_iNrPoints, kMaxPoints);
    }
    m_spTarget = FindNamedNode(pkNode, ReadEffectKey(pkIni, "TargetName"), true);
    const VeskString kSource = ReadEffectKey(pkIni, "SourceName");
    // Without a SourceName the effect's own node is the source; the strips are later attached
    // below whichever node is the source.
    m_spSource = kSource.IsEmpty() ? pkNode : FindNamedNode(pkNode, kSource, true);
    // Without a text no skin entries are added.
    for (int i = 0; pkIni && i < m_iNrSkins; ++i) {
        CVeskIniSection* pkSection = pkIni->GetOrAddSection(VeskString::Format("BoltSkin%d", i).GetText());
        Skin kSkin;
        // The default skin frequency falls with the index: with Frequency 20, skin 0 gets 20, skin
        // 1 gets 10 and skin 2 about 6.67.
        kSkin.m_fFrequency = pkSection->GetFloatOrAdd("Frequency", m_fFrequency / static_cast<float>(i + 1));
        kSkin.m_kMaterialName = pkSection->GetStringOrAdd("CloneMaterialFrom", VeskString::Format("BoltMaterial%d", i));
        // The default names a node most levels do not have: missing, the bolt draws its own colours.
        kSkin.m_spMaterial = FindNamedNode(pkNode, kSkin.m_kMaterialName, false);
        m_kSkins.push_back(kSkin);
    }
    if (m_spSource) SetExtraNode(m_spSource, true);
    SetActive(WantsUpdate());
}

bool CEffectBolt::IsInViewRange(SgAVObject*, SgCamera* pkCamera) {
    const CVeskGameFrameInfo* pkInfo = GetLevel() ? GetLevel()->GetFrameInfo() : nullptr;
    UpdateForCamera(pkCamera, pkInfo ? pkInfo->m_fTime : 0.0f, pkInfo ? pkInfo->m_fFrameStep : 0.0f);
    return true;
}

void CEffectBolt::UpdateForCamera(SgCamera* pkCamera, float fTime, float fDelta) {
    // A bolt that is off, lacks a node or camera, or has too few points hides every built skin;
    // the frame record is left untouched.
    if (!IsEffectEnabled() || !m_spTarget || !m_spSource || !pkCamera || m_iNrPoints < 2) {
        HideAllSkins();
        return;
    }
    // A second draw with the same camera in the same frame does nothing; another camera in the
    // same frame recomputes the side vector, but with the time unchanged it neither moves points
    // nor rewrites skins.
    if (fTime == m_fLastFrameTime && pkCamera == m_pkLastCamera) return;
    // All geometry lives in the source's local frame: TransposeTimes with the world rotation turns
    // world vectors into it, so point 0 is the source's origin and kEnd is the target.
    const SgMatrix3& kRotate = m_spSource->GetWorldRotate();
    const SgPoint3 kDistance = m_spTarget->GetWorldTranslate() - m_spSource->GetWorldTranslate();
    const SgPoint3 kEnd = kRotate.TransposeTimes(kDistance);
    SgPoint3 kWorldView = pkCamera->GetWorldDirection();
    kWorldView.Unitize();
    const SgPoint3 kView = kRotate.TransposeTimes(kWorldView);
    SgPoint3 kSide;
    // The side along which points swing. OS takes the vector as given, WS turns a world vector
    // into local space, BS uses the unit cross of the view and the bolt direction so the swing
    // lies across the screen, and CS (or any other value) first turns the vector by the camera's
    // rotation.
    switch (m_iAmplitudeSpace) {
        case SPACE_OBJECT: kSide = m_kAmplitudeVector; break;
        case SPACE_WORLD: kSide = kRotate.TransposeTimes(m_kAmplitudeVector); break;
        case SPACE_BOLT: kSide = kRotate.TransposeTimes(pkCamera->GetWorldDirection().UnitCross(kDistance)); break;
        default: kSide = kRotate.TransposeTimes(pkCamera->GetWorldRotate() * m_kAmplitudeVector); break;
    }
    // Points are laid out afresh whenever NrPoints differs from the array size, including the
    // first frame: evenly along the line (for 5 points at 0, 1/4, 1/2, 3/4 and 1 of kEnd), with
    // swing directions alternating.
    if (static_cast<int>(m_kPositions.size()) != m_iNrPoints) ResizePoints(kEnd);
    if (fTime != m_fLastFrameTime) {
        UpdatePoints(fDelta, kEnd, kSide);
        UpdateSkins(fDelta, kView);
    }
    m_fLastFrameTime = fTime;
    m_pkLastCamera = pkCamera;
}

void CEffectBolt::ResizePoints(const SgPoint3& kEnd) {
    const int n = m_iNrPoints;
    m_kPositions.assign(n, SgPoint3::ZERO);
    m_kCurrent.assign(n, PointOffset());
    for (int i = 0; i < n; ++i) {
        m_kPositions[i] = kEnd * (static_cast<float>(i) / static_cast<float>(n - 1));
        m_kCurrent[i] = PointOffset{0.0f, static_cast<float>(i), i % 2 == 0};
    }
    m_kTargets = m_kCurrent;
}

void CEffectBolt::UpdatePoints(float fDelta, const SgPoint3& kEnd, const SgPoint3& kSide) {
    const int n = m_iNrPoints;
    m_fPointAccumulator += fDelta;
    // New targets are picked once the accumulated step exceeds 1/Frequency, which at Frequency 20
    // is 0.05 s; the accumulator is zeroed, so leftover time is dropped.
    if (m_fPointAccumulator > 1.0f / m_fFrequency) {
        m_fPointAccumulator = 0.0f;
        CVeskRandom& kRandom = CVeskRandom::Shared();
        for (int j = 1; j < n - 1; ++j) {
            PointOffset& kTarget = m_kTargets[j];
            // The end points get no new target. Amplitude2 shifts each inner point along the bolt
            // by up to that many point spacings.
            kTarget.m_fAlong = static_cast<float>(j) + EffectUniform(-m_fAmplitude2, m_fAmplitude2);
            // One draw in three (Next() % 3 == 1) gives a side step between half and all of
            // Amplitude1; otherwise the step is below 0.2 x Amplitude1. For example, Amplitude1 1
            // and a draw of 5000 give 0.1.
            const float fStep = kRandom.Next() % 3 == 1
                                    ? EffectUniform(m_fAmplitude1 * 0.5f, m_fAmplitude1)
                                    : static_cast<float>(kRandom.Next() % 10000) * 0.2f * m_fAmplitude1 * 0.0001f;
            // Each inner point walks to one side until it passes Amplitude1, then turns back, so
            // the swing stays near plus or minus Amplitude1.
            if (kTarget.m_bForward) {
                kTarget.m_fSide += fStep;
                if (kTarget.m_fSide > m_fAmplitude1) kTarget.m_bForward = false;
            } else {
                kTarget.m_fSide -= fStep;
                if (kTarget.m_fSide < -m_fAmplitude1) kTarget.m_bForward = true;
            }
        }
    }
    // Smooth movement closes part of the gap each frame: at 0.05 s and Frequency 20 the factor is
    // 1 and points reach their target, while at 0.01 s it is 0.2. The clamp keeps large steps from
    // overshooting.
    const float f = std::clamp(fDelta * m_fFrequency, 0.0f, 1.0f);
    for (int j = 0; j < n; ++j) {
        PointOffset& kCurrent = m_kCurrent[j];
        const PointOffset& kTarget = m_kTargets[j];
        if (m_bSmoothMovement) {
            kCurrent.m_fSide += f * (kTarget.m_fSide - kCurrent.m_fSide);
            kCurrent.m_fAlong += f * (kTarget.m_fAlong - kCurrent.m_fAlong);
        } else {
            kCurrent = kTarget;
        }
    }
    // Along values are counted in point spacings, so dividing by n - 1 turns them into a share of
    // kEnd; the two ends are then pinned to the source and the target.
    for (int j = 1; j < n - 1; ++j)
        m_kPositions[j] = kSide * m_kCurrent[j].m_fSide + kEnd * (m_kCurrent[j].m_fAlong / static_cast<float>(n - 1));
    m_kPositions[0] = SgPoint3::ZERO;
    m_kPositions[n - 1] = kEnd;
}

// pkOut must hold 2n vertices for a single strip, or 4(n - 1) for separate quads, which are the
// counts BuildSkin allocates.
void CEffectBolt::ComputeVertices(const std::vector<SgPoint3>& kPoints, const SgPoint3& kView, float fWidth,
                                  bool bSingleStrip, bool bAdjustJointLength, SgPoint3* pkOut) {
    const size_t n = kPoints.size();
    if (n < 2) return;
    if (bSingleStrip) {
        std::vector<SgPoint3> kNormals(n - 1);
        // Each segment's side is the unit cross with the view, so the strip faces the camera;
        // inner points average the two neighbouring segments to join the bend.
        for (size_t i = 0; i + 1 < n; ++i) kNormals[i] = (kPoints[i + 1] - kPoints[i]).UnitCross(kView);
        for (size_t i = 0; i < n; ++i) {
            const SgPoint3 kSide = i == 0       ? kNormals[0]
                                   : i == n - 1 ? kNormals[n - 2]
                                                : (kNormals[i - 1] + kNormals[i]) * 0.5f;
            pkOut[2 * i] = kPoints[i] + kSide * fWidth;
            pkOut[2 * i + 1] = kPoints[i] - kSide * fWidth;
        }
        return;
    }
    SgPoint3 kPrevious;
    for (size_t k = 1; k < n; ++k) {
        SgPoint3 t = kPoints[k] - kPoints[k - 1];
        t.Unitize();
        // Not normalised: the ray narrows where it points at the viewer.
        const SgPoint3 s = t.Cross(kView) * fWidth;
        SgPoint3 kEnd = kPoints[k];
        // Joint adjustment lengthens each quad after the first along its direction, by 0.7 units
        // at a right angle to the previous segment and by nothing when the two segments are
        // parallel; a dot product of 0.5 in size gives 0.35.
        if (bAdjustJointLength && k >= 2) kEnd = kEnd + t * (0.7f - 0.7f * std::fabs(kPrevious.Dot(t)));
        SgPoint3* pkQuad = pkOut + 4 * (k - 1);
        pkQuad[0] = kPoints[k - 1] + s;
        pkQuad[1] = kPoints[k - 1] - s;
        pkQuad[2] = kEnd + s;
        pkQuad[3] = kEnd - s;
        kPrevious = t;
    }
}

void CEffectBolt::UpdateSkins(float fDelta, const SgPoint3& kView) {
    const SgPoint3& kEnd = m_kPositions.back();
    // The bound is centred mid-bolt with half the length plus a margin of 10% or at least 50
    // units, as in BuildSkin: a 200-unit bolt gets 100 + 50 = 150.
    const float h = 0.5f * kEnd.Length();
    const SgBound kBound(kEnd * 0.5f, h + std::max(0.1f * h, 50.0f));
    // From the last skin: each copies what the previous one showed before this frame's change.
    for (int n = GetSkinCount() - 1; n >= 0; --n) {
        Skin& kSkin = m_kSkins[n];
        // A skin without strips is built this frame and then skipped; building writes the current
        // points into any skin's vertices.
        if (!kSkin.m_spStrips) {
            BuildSkin(n, kView);
            continue;
        }
        SgTriStripsData* pkData = kSkin.m_spStrips->GetTriStripsData();
        if (n == 0) {
            ComputeVertices(m_kPositions, kView, m_fWidth, m_bSingleStrip, m_bAdjustJointLength, pkData->GetVertices());
            pkData->SetBound(kBound);
            ShowSkin(kSkin, true);
        } else if (m_kSkins[n - 1].m_bVisible && m_kSkins[n - 1].m_spStrips) {
            kSkin.m_fAccumulator += fDelta;
            const float fPeriod = 1.0f / kSkin.m_fFrequency;
            if (kSkin.m_fAccumulator > fPeriod) {
                kSkin.m_fAccumulator -= fPeriod;
                const SgTriStripsData* pkPrevious = m_kSkins[n - 1].m_spStrips->GetTriStripsData();
                std::copy_n(pkPrevious->GetVertices(), std::min(pkPrevious->GetVertexCount(), pkData->GetVertexCount()),
                            pkData->GetVertices());
                pkData->SetBound(pkPrevious->GetBound());
                ShowSkin(kSkin, true);
            }
        }
        // Marked as changed every frame, whether or not anything was copied.
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES);
    }
    m_spSource->Update(-1.0f, false);
}

void CEffectBolt::BuildSkin(int iSkin, const SgPoint3& kView) {
    auto* pkSource = SgDynamicCast<SgNode>(m_spSource.Get());
    if (!pkSource) return;
    const int n = m_iNrPoints;
    // Example: NrPoints 5 gives 10 vertices in one strip, or 16 vertices in four strips of 4,
    // matching ComputeVertices.
    const auto usVertices = static_cast<unsigned short>(m_bSingleStrip ? 2 * n : 4 * n - 4);
    const auto usStrips = static_cast<unsigned short>(m_bSingleStrip ? 1 : n - 1);
    Skin& kSkin = m_kSkins[iSkin];
    kSkin.m_spStrips = NewEffectStrips(usVertices, static_cast<unsigned short>(2 * n - 2), usStrips, usVertices);
    SgTriStripsData* pkData = kSkin.m_spStrips->GetTriStripsData();
    for (unsigned short i = 0; i < usVertices; ++i) {
        pkData->GetColors()[i] = kBoltColour;
        // Texture u alternates 0 and 1 between the two sides of the ribbon; the strip list is the
        // vertices in order.
        pkData->GetTextures()[i] = SgPoint2(i % 2 == 0 ? 0.0f : 1.0f, 0.0f);
        pkData->GetStripLists()[i] = i;
    }
    for (unsigned short i = 0; i < usStrips; ++i) pkData->GetStripLengths()[i] = m_bSingleStrip ? usVertices : 4;
    // The list's length follows the lengths just written.
    pkData->ReplaceStripData(usStrips, pkData->GetStripLengths(), pkData->GetStripLists());
    ComputeVertices(m_kPositions, kView, m_fWidth, m_bSingleStrip, m_bAdjustJointLength, pkData->GetVertices());
    const SgPoint3& kEnd = m_kPositions.back();
    const float h = 0.5f * kEnd.Length();
    pkData->SetBound(SgBound(kEnd * 0.5f, h + std::max(0.1f * h, 50.0f)));
    SgCollisionSwitch::SetFlagBitRecursive(kSkin.m_spStrips, SgAVObject::OWN_CLIP_PLANES_BIT, true, false);
    AttachEffectStripsLook(kSkin.m_spStrips, EffectStripsLook{kSkin.m_spMaterial, false, true});
    pkSource->AttachChild(kSkin.m_spStrips);
    pkSource->UpdateProperties();
    pkSource->UpdateEffects();
    pkSource->Update(-1.0f, false);
    // Only skin 0 starts visible; later skins stay culled until they copy a shape.
    kSkin.m_bVisible = iSkin == 0;
    kSkin.m_spStrips->SetAppCulled(iSkin != 0);
}

void CEffectBolt::ShowSkin(Skin& kSkin, bool bShow) {
    kSkin.m_bVisible = bShow;
    if (kSkin.m_spStrips) kSkin.m_spStrips->SetAppCulled(!bShow);
}

// Only the strips are culled; each skin's m_bVisible is left as it was.
void CEffectBolt::HideAllSkins() {
    for (Skin& kSkin : m_kSkins)
        if (kSkin.m_spStrips) kSkin.m_spStrips->SetAppCulled(true);
}

CEffectBoltType::CEffectBoltType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectBoltType::~CEffectBoltType() = default;

CVeskGameObject* CEffectBoltType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectBolt%d");
    if (auto* pkBolt = dynamic_cast<CEffectBolt*>(pkEffect)) pkBolt->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectBoltType::DescribeSettings(CVeskIniFile* pkIni) {
    // Three BoltSkin sections are described, matching the NrSkins default of 3, with the same
    // falling frequencies that Setup uses.
    CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName", "SourceName"});
    if (!pkIni) return;
    CVeskIniSection* pkBolt = pkIni->GetOrAddSection("BOLT");
    pkBolt->GetOrAddBoolEntry("AdjustJointLength", true);
    pkBolt->GetOrAddFloatEntry("Amplitude1", 1.0f, 2);
    pkBolt->GetOrAddFloatEntry("Amplitude2", 0.5f, 2);
    pkBolt->GetOrAddFloatEntry("Width", 1.0f, 2);
    pkBolt->GetOrAddFloatEntry("Frequency", 20.0f, 2);
    pkBolt->GetOrAddBoolEntry("SingleStrip", false);
    pkBolt->GetOrAddIntEntry("NrSkins", 3);
    pkBolt->GetOrAddBoolEntry("SmoothMovement", false);
    for (int i = 0; i < 3; ++i) {
        CVeskIniSection* pkSkin = pkIni->GetOrAddSection(VeskString::Format("BoltSkin%d", i).GetText());
        pkSkin->GetOrAddFloatEntry("Frequency", 20.0f / static_cast<float>(i + 1), 2);
        pkSkin->GetOrAddStringEntry("CloneMaterialFrom", VeskString::Format("BoltMaterial%d", i));
    }
}

CVeskGameObject* CEffectBoltType::NewInstance(const VeskString& kName) { return new CEffectBolt(kName, this); }
