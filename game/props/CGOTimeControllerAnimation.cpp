/*
 * Drives the time controllers of a node's subtree. Setup collects the controllers, applies the
 * [Animation] settings to all of them and starts them. Each Update then moves the current time by
 * the play mode and poses the node at it. Events switch the object on and off: "off" arms a life
 * timer, and Pose disables the object when that timer runs out, after which nothing moves until
 * "on" or "toggle".
 */
#include "game/props/CGOTimeControllerAnimation.h"

#include <strings.h>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

// Walks the object's singly linked controller chain.
bool HasControllerOf(const SgObjectNET* pkObject, const SgRuntimeType& kType) {
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext())
        if (pkController->IsKindOf(&kType)) return true;
    return false;
}

bool WordIs(const VeskString& kWord, const char* pcWord) { return strcasecmp(kWord.GetText(), pcWord) == 0; }

}  // namespace

CGOTimeControllerAnimation::~CGOTimeControllerAnimation() = default;

void CGOTimeControllerAnimation::Collect(SgObjectNET* pkObject) {
    if (!pkObject) return;
    // On an object that has a path controller, every keyframe controller is removed. The next link
    // is read before removal, so the walk survives unlinking.
    if (HasControllerOf(pkObject, SgPathController::ms_RTTI)) {
        for (SgTimeController* pkController = pkObject->GetControllers(); pkController;) {
            SgTimeController* pkNext = pkController->GetNext();
            if (pkController->IsKindOf(&SgKeyframeController::ms_RTTI)) pkObject->RemoveController(pkController);
            pkController = pkNext;
        }
    }
    // Whatever controllers remain are kept by reference for frequency, cycle and start settings.
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext())
        m_kControllers.Add(SgPointer<SgTimeController>(pkController));
    auto* pkAV = SgDynamicCast<SgAVObject>(pkObject);
    if (!pkAV) return;
    const SgPropertyList& kProperties = pkAV->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        const SgPointer<SgProperty> spProperty = kProperties.GetItem(kPos);
        Collect(spProperty);
    }
    // The walk goes into properties first, then into each child node, covering the whole subtree.
    if (auto* pkNode = SgDynamicCast<SgNode>(pkAV)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) Collect(pkNode->GetAt(i));
    }
}

void CGOTimeControllerAnimation::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    Collect(pkNode);
    const CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("Animation") : nullptr;
    m_bEnabled = VeskIniSectionGetBool(pkSection, "Enabled", true);
    m_fLifeTime = VeskIniSectionGetFloat(pkSection, "LifeTime", 0.0f);
    int iCycle = VeskIniSectionGetInt(pkSection, "cycleType", 0);
    // Only cycle types 0 to 2 are accepted; any other value falls back to 0.
    if (iCycle < 0 || iCycle > 2) iCycle = 0;
    const float fFrequency = VeskIniSectionGetFloat(pkSection, "frequency", 1.0f);
    for (int i = 0; i < m_kControllers.GetCount(); ++i) {
        m_kControllers[i]->SetCycleType(static_cast<SgTimeController::CycleType>(iCycle));
        m_kControllers[i]->SetFrequency(fFrequency);
    }
    m_bUpdateAlways = VeskIniSectionGetBool(pkSection, "UpdateAlways", false);
    // With the game clock, the frame range and the AnimType key are not read; start and end stay
    // 0.
    if (VeskIniSectionGetBool(pkSection, "UseGameTime", true)) {
        m_iPlayMode = PLAY_GAME_TIME;
    } else {
        const VeskString kType = VeskIniSectionGetString(pkSection, "AnimType", "NoType");
        m_iPlayMode = WordIs(kType, "Forwards")    ? PLAY_FORWARDS
                      : WordIs(kType, "Backwards") ? PLAY_BACKWARDS
                      : WordIs(kType, "Looped")    ? PLAY_LOOPED
                                                   : PLAY_NONE;
        // Frames count at 30 per second, with the duration including its first frame. Start 30 and
        // Duration 61 give a start of 1.0 s and an end of 1.0 + 60/30 = 3.0 s.
        m_fStartTime = static_cast<float>(VeskIniSectionGetInt(pkSection, "Start", 0)) * kFrameTime;
        m_fEndTime =
            static_cast<float>(VeskIniSectionGetInt(pkSection, "Duration", 0) - 1) * kFrameTime + m_fStartTime;
    }
    // The lowest float: each controller begins at its next update.
    for (int i = 0; i < m_kControllers.GetCount(); ++i) m_kControllers[i]->Start(-3.4028235e38f);
    SetActive(true);
    // The current time is kept before frequency scaling. With frequency 2 and a start of 1.0, it
    // begins at 0.5, and forwards play reaches the 3.0 end at 1.5, one second later.
    if (m_iPlayMode != PLAY_GAME_TIME)
        m_fCurrentTime = (m_iPlayMode == PLAY_BACKWARDS ? m_fEndTime : m_fStartTime) / fFrequency;
}

void CGOTimeControllerAnimation::Update(const CVeskGameFrameInfo& kInfo) {
    if (!m_bEnabled) return;
    // Setup gives every controller the same frequency, so the first one stands for all.
    const float fFrequency = m_kControllers.GetCount() > 0 ? m_kControllers[0]->GetFrequency() : 1.0f;
    switch (m_iPlayMode) {
        case PLAY_GAME_TIME: m_fCurrentTime = kInfo.m_fTime; break;
        case PLAY_FORWARDS:
            m_fCurrentTime += kInfo.m_fFrameStep;
            // Forwards and backwards play clamp to their end of the range and switch to PLAY_NONE,
            // so the pose then holds still.
            if (m_fCurrentTime * fFrequency >= m_fEndTime) {
                m_fCurrentTime = m_fEndTime / fFrequency;
                m_iPlayMode = PLAY_NONE;
            }
            break;
        case PLAY_BACKWARDS:
            m_fCurrentTime -= kInfo.m_fFrameStep;
            if (m_fCurrentTime * fFrequency <= m_fStartTime) {
                m_fCurrentTime = m_fStartTime / fFrequency;
                m_iPlayMode = PLAY_NONE;
            }
            break;
        case PLAY_LOOPED: {
            m_fCurrentTime += kInfo.m_fFrameStep;
            // With start 0, end 2 and frequency 1, a time of 2.05 wraps back to 0.05.
            const float fWrap = (m_fEndTime - m_fStartTime) / fFrequency;
            // An empty range cannot be wrapped into; the time then stays at its end.
            if (fWrap <= 0.0f) break;
            while (m_fCurrentTime * fFrequency >= m_fEndTime) m_fCurrentTime -= fWrap;
            break;
        }
        default: break;
    }
    Pose(m_fCurrentTime);
}

void CGOTimeControllerAnimation::Pose(float fTime) {
    if (!m_bEnabled) return;
    // The timer is fed the pose time. Once it reports it has run out, the object is disabled and
    // the timer is disarmed, but this last pose still runs.
    if (m_bLifeTimerArmed && !m_kLifeTimer.Update(fTime)) {
        m_kLifeTimer.Reset(-1.0f);
        m_bEnabled = false;
        m_bLifeTimerArmed = false;
    }
    if (SgNode* pkNode = SgDynamicCast<SgNode>(GetNode())) pkNode->Update(fTime, true);
}

// An enabled object does not switch off at once: it keeps playing until the armed life timer runs
// out in Pose.
void CGOTimeControllerAnimation::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    if (m_bEnabled) {
        if (WordIs(kEvent, "off") || WordIs(kEvent, "toggle")) {
            m_kLifeTimer.Reset(m_fLifeTime);
            m_bLifeTimerArmed = true;
        }
    } else if (WordIs(kEvent, "on") || WordIs(kEvent, "toggle")) {
        m_bEnabled = true;
    }
    // The base handling runs for every event, whatever state it produced.
    CVeskGameObject::HandleEvent(iValue, kEvent);
}
