/*
 * Finds the animated parts under a car model's node tree and steps them as the car's time moves
 * on. FindParts reads each matching node's INI keys, and AddPart turns the frame numbers into
 * seconds at 30 per second. AddPart also shares a group index between parts with the same group
 * name and stores a part that the manager owns. AdvanceTo turns absolute times into steps. Each
 * part moves its clip time by its mode and speed and then poses its node.
 */
#include "game/vehicles/graphics/CAnimatableVehiclePartManager.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>

#include "shell/CVeskSgNodeIni.h"

CAnimatedVehiclePart::CAnimatedVehiclePart(SgNode* pkNode, float fStart, float fEnd, float fSpeed, int iMode, int iGroup,
                                           bool bWholeFrames)
    : m_spNode(pkNode),
      m_fTime(iMode == MODE_BACKWARD ? fEnd : fStart),
      m_fEnd(fEnd),
      m_fStart(fStart),
      m_fSpeed(fSpeed),
      m_iMode(iMode),
      m_iGroup(iGroup),
      m_bWholeFrames(bWholeFrames) {}

float CAnimatedVehiclePart::GetShownTime() const {
    if (!m_bWholeFrames) return m_fTime;
    // Snaps down to a whole frame: 0.05 s is 1.5 frames, which becomes frame 1, shown at 0.0333 s.
    return std::floor(m_fTime * CAnimatableVehiclePartManager::FRAME_RATE) * (1.0f / CAnimatableVehiclePartManager::FRAME_RATE);
}

void CAnimatedVehiclePart::Advance(float fDelta) {
    // A stopped part neither moves nor poses its node.
    if (m_iMode == MODE_STOPPED) return;
    m_fTime += (m_iMode == MODE_BACKWARD ? -m_fSpeed : m_fSpeed) * fDelta;
    // A forward clip stops exactly at its end, and a backward one stops exactly at its start.
    if (m_iMode == MODE_FORWARD && m_fTime >= m_fEnd) {
        m_fTime = m_fEnd;
        m_iMode = MODE_STOPPED;
    } else if (m_iMode == MODE_BACKWARD && m_fTime < m_fStart) {
        m_fTime = m_fStart;
        m_iMode = MODE_STOPPED;
    } else if (m_iMode == MODE_LOOP && m_fTime > m_fEnd) {
        const float fLength = m_fEnd - m_fStart;
        if (fLength > 0.0f) {
            // One step for any overshoot; a clip of no length would never come back by subtraction.
            m_fTime = m_fEnd - fLength + std::fmod(m_fTime - m_fEnd, fLength);
            // A time that lands exactly on the start, such as 2.0 giving 0, is moved to the end
            // (1.0) instead.
            if (m_fTime <= m_fStart) m_fTime += fLength;
            if (m_fTime > m_fEnd) m_fTime = m_fEnd;
        } else {
            m_fTime = m_fStart;
        }
    }
    // The node is posed even in the step where the clip has just stopped.
    if (m_spNode) m_spNode->UpdateDownwardPass(GetShownTime(), true);
}

CAnimatableVehiclePartManager::CAnimatableVehiclePartManager(SgNode* pkRoot) {
    SetRoot(pkRoot);
    FindParts(pkRoot);
}

CAnimatableVehiclePartManager::~CAnimatableVehiclePartManager() {
    m_kParts.clear();
    m_kGroups.clear();
    m_spRoot = nullptr;
}

void CAnimatableVehiclePartManager::FindParts(SgNode* pkNode) {
    if (!pkNode) return;
    // The type is matched without regard to case.
    if (strcasecmp(GetNodeIniValue(pkNode, "General", "Type", "No Type").GetText(), "AnimVehiclePart") == 0) {
        const auto Value = [pkNode](const char* pcKey, const char* pcDefault) {
            return GetNodeIniValue(pkNode, "AnimVehiclePart", pcKey, pcDefault);
        };
        const float fStart = std::strtof(Value("Start", "0").GetText(), nullptr);
        float fDuration = std::strtof(Value("Duration", "-1").GetText(), nullptr);
        // A duration of -1, whether missing or written, means End minus Start: Start 10 and End 40
        // give 30 frames.
        if (fDuration == -1.0f) fDuration = std::strtof(Value("End", "0").GetText(), nullptr) - fStart;
        AddPart(pkNode->GetName(), std::strtof(Value("Speed", "1.0").GetText(), nullptr), fStart, fDuration,
                Value("AnimType", "Normal").GetText(), Value("Group", "Default").GetText(),
                std::strtol(Value("ForceWholeFrames", "0").GetText(), nullptr, 10) != 0);
        return;
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i))) FindParts(pkChild);
}

bool CAnimatableVehiclePartManager::AddPart(const char* pcName, float fSpeed, float fStart, float fDuration,
                                            const char* pcAnimType, const char* pcGroup, bool bWholeFrames) {
    auto* pkNode = m_spRoot && pcName ? SgDynamicCast<SgNode>(m_spRoot->GetObjectByName(pcName)) : nullptr;
    if (!pkNode) return false;
    // Frames become seconds, so Start 15 with Duration 30 plays from 0.5 s to 1.5 s.
    const float fStartTime = fStart / FRAME_RATE;
    const float fEndTime = fStartTime + fDuration / FRAME_RATE;
    // An unknown AnimType leaves the part stopped for good.
    int iMode = CAnimatedVehiclePart::MODE_STOPPED;
    if (strcasecmp(pcAnimType, "Normal") == 0) {
        iMode = CAnimatedVehiclePart::MODE_FORWARD;
    } else if (strcasecmp(pcAnimType, "Backwards") == 0) {
        iMode = CAnimatedVehiclePart::MODE_BACKWARD;
    } else if (strcasecmp(pcAnimType, "Looped") == 0) {
        iMode = CAnimatedVehiclePart::MODE_LOOP;
    }
    int iGroup = 0;
    while (iGroup < GetGroupCount() && strcasecmp(m_kGroups[static_cast<size_t>(iGroup)].GetText(), pcGroup) != 0) ++iGroup;
    if (iGroup == GetGroupCount()) m_kGroups.emplace_back(pcGroup);
    m_kParts.push_back(
        std::make_unique<CAnimatedVehiclePart>(pkNode, fStartTime, fEndTime, fSpeed, iMode, iGroup, bWholeFrames));
    return true;
}

void CAnimatableVehiclePartManager::AdvanceTo(float fTime) {
    // The first call only records the time. Each later call passes the difference since the
    // previous call.
    const float fDelta = m_fLastTime < 0.0f ? 0.0f : fTime - m_fLastTime;
    m_fLastTime = fTime;
    for (const std::unique_ptr<CAnimatedVehiclePart>& pkPart : m_kParts) pkPart->Advance(fDelta);
}
