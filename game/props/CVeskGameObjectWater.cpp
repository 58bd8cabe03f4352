/*
 * Animates a water mesh. OnAddedToLevel records each vertex's world position once and clears the
 * mesh's local transform, and Update only stores the frame time. StepWaves runs from IsInViewRange
 * whenever culling queries the object: it advances the wave countdown and rewrites every vertex
 * height from the recorded bases through a 360-entry sine table.
 */
#include "game/props/CVeskGameObjectWater.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

// The whole part of a non-negative angle in degrees, as a table index.
int TableIndex(float fDegrees) {
    // The value is floored and then wrapped by fmod into 0..359; for example 450.7 becomes 450,
    // then 90.
    return static_cast<int>(std::fmod(std::floor(static_cast<double>(fDegrees)), 360.0));
}

}  // namespace

CVeskGameObjectWater::CVeskGameObjectWater(const VeskString& kName, CVeskGameObjectType* pkType,
                                           const CVeskWaterSettings& kSettings)
    : CVeskGameObject(kName, pkType), m_kWaveTimer(kSettings.m_fWaveTime), m_kSettings(kSettings) {}

CVeskGameObjectWater::~CVeskGameObjectWater() = default;

float CVeskGameObjectWater::SineEntry(int iDegree) {
    // The table is built on the first call and shared by every water object.
    static const auto s_kTable = [] {
        std::array<float, kSineEntries> kTable{};
        for (int i = 0; i < kSineEntries; ++i)
            kTable[static_cast<size_t>(i)] = std::sin(static_cast<float>(i) * 0.0055555557f * 3.14f);
        return kTable;
    }();
    return s_kTable[static_cast<size_t>(iDegree)];
}

void CVeskGameObjectWater::Update(const CVeskGameFrameInfo& kInfo) { m_fFrameTime = kInfo.m_fTime; }

void CVeskGameObjectWater::OnAddedToLevel() {
    // Runs only once: a second add to a level keeps the first mesh and its bases.
    if (m_spMesh) return;
    SgNode* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (!pkNode) return;
    // Only the node's direct children are tried, and the first triangle-based one is taken.
    for (unsigned int i = 0; i < pkNode->GetArrayCount() && !m_spMesh; ++i)
        m_spMesh = SgDynamicCast<SgTriBasedGeom>(pkNode->GetAt(i));
    if (!m_spMesh) return;
    if (const SgGeometryData* pkData = m_spMesh->GetModelData()) {
        const SgPoint3* pkVertices = pkData->GetVertices();
        for (unsigned short i = 0; pkVertices && i < pkData->GetVertexCount(); ++i)
            m_kBasePositions.Add(m_spMesh->GetWorldRotate() * pkVertices[i] + m_spMesh->GetWorldTranslate());
    }
    // The bases already hold world positions; with the local transform cleared, the mesh does not
    // rotate or move the written heights a second time.
    m_spMesh->SetRotate(SgMatrix3::IDENTITY);
    m_spMesh->SetTranslate(SgPoint3::ZERO);
}

bool CVeskGameObjectWater::IsInViewRange(SgAVObject*, SgCamera*) {
    StepWaves();
    return true;
}

void CVeskGameObjectWater::StepWaves() {
    // When the countdown's Update returns false, the countdown is restarted from the wave time, so
    // the phase keeps cycling.
    if (!m_kWaveTimer.Update(m_fFrameTime)) m_kWaveTimer.Reset(m_kSettings.m_fWaveTime);
    SgGeometryData* pkData = m_spMesh ? m_spMesh->GetModelData() : nullptr;
    if (!pkData || pkData->GetVertexCount() == 0 || !pkData->GetVertices()) return;
    const float fPhase = m_kWaveTimer.GetFraction() * 360.0f;
    const float fMeshZ = m_spMesh->GetWorldTranslate().z;
    SgPoint3* pkVertices = pkData->GetVertices();
    // Only as many vertices as both the mesh and the recorded bases hold are written.
    const int iCount = std::min(static_cast<int>(pkData->GetVertexCount()), m_kBasePositions.GetCount());
    for (int i = 0; i < iCount; ++i) {
        const SgPoint3& kBase = m_kBasePositions[i];
        const float fA = SineEntry(TableIndex(std::fabs(kBase.y * m_kSettings.m_fWavePeriodY) + fPhase));
        const float fB = SineEntry(TableIndex(fPhase + std::fabs(m_kSettings.m_fWavePeriodX * kBase.x)));
        // With a timer fraction of 0.25 the phase is 90. A base at x 10, y 20 with both periods 3
        // reads entries 150 and 120, about 0.501 and 0.866, so amplitude 5 raises it about 2.17
        // above its base height, less the mesh's world height.
        pkVertices[i].z = fA * fB * m_kSettings.m_fWaveAmplitude + kBase.z - fMeshZ;
    }
    // Normals are recomputed only for meshes that carry them, and the changed flags name exactly
    // the arrays that were rewritten.
    if (pkData->GetNormals()) {
        pkData->CalculateNormals();
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_NORMALS);
    } else {
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES);
    }
}
