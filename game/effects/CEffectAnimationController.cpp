/*
 * Setup collects the time controllers of the node's subtree. ReadSettings turns the [Animation]
 * section into delays, a cycle and an animation kind, and marks the effect configured. Advance
 * then steps a state machine (start delay, running, stop delay, ended) and poses the node at the
 * animation time. Advance is driven from Update when UpdateAlways is set, or from IsInViewRange
 * when the node is drawn; m_fLastFrameTime limits it to one step per frame time, whichever caller
 * comes first. OnEnabledChanged and HandleEvent move the state between the delays when the switch
 * flips.
 */
#include "game/effects/CEffectAnimationController.h"

#include <strings.h>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// The lowest float: every controller takes its start from its first update.
constexpr float kStartAtFirstUpdate = -3.4028235e38f;

// True when any controller in the object's chain, walked through GetNext, is a path controller.
bool HasPathController(const SgObjectNET* pkObject) {
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext())
        if (pkController->IsKindOf(&SgPathController::ms_RTTI)) return true;
    return false;
}

// A path controller moves the object itself; keyframe controllers beside it would fight it.
void RemoveKeyframesBesidePath(SgObjectNET* pkObject) {
    if (!HasPathController(pkObject)) return;
    // The next pointer is saved before a removal, so the walk continues from it whatever
    // RemoveController does to the removed controller's link.
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController;) {
        SgTimeController* pkNext = pkController->GetNext();
        if (pkController->IsKindOf(&SgKeyframeController::ms_RTTI)) pkObject->RemoveController(pkController);
        pkController = pkNext;
    }
}

// Whether the node's text names a type that plays the node's animation itself.
bool AnimatedByItsOwnObject(SgNode* pkNode, const CVeskGameLevel* pkLevel) {
    // Without a level no type can be looked up, so the child is collected as usual.
    if (!pkLevel) return false;
    const VeskString kType = GetNodeIniValue(pkNode, "General", "Type", "");
    if (kType.IsEmpty()) return false;
    const CVeskGameObjectType* pkType = pkLevel->FindObjectType(kType);
    // Only a type that exists in the level and answers OwnsNodeAnimation keeps the subtree out; an
    // unknown type name is collected.
    return pkType && pkType->OwnsNodeAnimation(pkNode);
}

// The match ignores case. Any other word, including the default "NoType", gives KIND_NONE, which
// Advance never moves.
int AnimKindFromName(const VeskString& kName) {
    if (strcasecmp(kName.GetText(), "Forwards") == 0) return CEffectAnimationController::KIND_FORWARDS;
    if (strcasecmp(kName.GetText(), "Backwards") == 0) return CEffectAnimationController::KIND_BACKWARDS;
    if (strcasecmp(kName.GetText(), "Looped") == 0) return CEffectAnimationController::KIND_LOOPED;
    return CEffectAnimationController::KIND_NONE;
}

}  // namespace

CEffectAnimationController::CEffectAnimationController(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectAnimationController::~CEffectAnimationController() = default;

void CEffectAnimationController::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, const CVeskGameLevel* pkLevel) {
    SetNode(pkNode, GetEffectVizMode());
    // The node itself is taken whatever its text says: it is this effect's own node.
    Collect(pkNode, pkLevel);
    // With no controllers the settings are not read, so m_bConfigured stays false; Advance,
    // OnEnabledChanged and the UpdateAlways branch of WantsUpdate then do nothing.
    if (m_kControllers.GetCount() > 0) ReadSettings(pkIni);
    if (m_bConfigured) SetExtraNode(pkNode, true);
    SetActive(WantsUpdate());
}

// Recursive gather. The path cleanup runs first on the object and on each of its properties, then
// the object's own controllers are added, then the controllers of each property, then each child
// that no other type owns. An object that is not an AV object adds only its own controllers.
void CEffectAnimationController::Collect(SgObjectNET* pkObject, const CVeskGameLevel* pkLevel) {
    if (!pkObject) return;
    auto* pkAV = SgDynamicCast<SgAVObject>(pkObject);
    if (pkAV) {
        RemoveKeyframesBesidePath(pkAV);
        const SgPropertyList& kProperties = pkAV->GetPropertyList();
        for (auto kPos = kProperties.GetHeadPos(); kPos;) RemoveKeyframesBesidePath(kProperties.GetItem(kPos));
    }
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext())
        m_kControllers.Add(SgPointer<SgTimeController>(pkController));
    if (!pkAV) return;
    const SgPropertyList& kProperties = pkAV->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        const SgPointer<SgProperty> spProperty = kProperties.GetItem(kPos);
        for (SgTimeController* pkController = spProperty ? spProperty->GetControllers() : nullptr; pkController;
             pkController = pkController->GetNext())
            m_kControllers.Add(SgPointer<SgTimeController>(pkController));
    }
    auto* pkNode = SgDynamicCast<SgNode>(pkAV);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) continue;
        auto* pkChildNode = SgDynamicCast<SgNode>(pkChild);
        // A child node whose type plays its own animation is skipped together with its whole
        // subtree; a child that is not a node is always collected.
        if (pkChildNode && AnimatedByItsOwnObject(pkChildNode, pkLevel)) continue;
        Collect(pkChild, pkLevel);
    }
}

// Every key is read with a GetOrAdd call, so missing keys are written back with their defaults;
// with pkIni null, the lambdas return the defaults without a section.
void CEffectAnimationController::ReadSettings(CVeskIniFile* pkIni) {
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("Animation") : nullptr;
    // Without a text the defaults stand, as a missing section gives them.
    auto Float = [pkSection](const char* pcKey, float fDefault) {
        return pkSection ? pkSection->GetFloatOrAdd(pcKey, fDefault) : fDefault;
    };
    auto Bool = [pkSection](const char* pcKey, bool bDefault) {
        return pkSection ? pkSection->GetBoolOrAdd(pcKey, bDefault) : bDefault;
    };
    auto Int = [pkSection](const char* pcKey, int iDefault) {
        return pkSection ? pkSection->GetIntOrAdd(pcKey, iDefault) : iDefault;
    };

    // An older name of the stop delay: when given it is the stop delay's default.
    const float fLifeTime = Float("LifeTime", m_fStopDelay);
    // Example: LifeTime 1.5 and no StopDelay gives a stop delay of 1.5; a StopDelay of 0.5 wins
    // over any LifeTime.
    m_fStopDelay = Float("StopDelay", fLifeTime);
    if (m_fStopDelay < 0.0f) m_fStopDelay = 0.0f;
    m_fMaxAnimationTime = Float("MaxAnimationTime", m_fMaxAnimationTime);
    m_bStopDelayProgressive = Bool("StopDelayProgressive", m_bStopDelayProgressive);
    m_fStartDelay = Float("StartDelay", m_fStartDelay);
    if (m_fStartDelay < 0.0f) m_fStartDelay = 0.0f;
    m_bStartDelayProgressive = Bool("StartDelayProgressive", m_bStartDelayProgressive);

    // Enabled defaults to the current switch. When on, the state enters the start delay, or
    // running at once when StartDelay is 0; when off, the animation is ended.
    if (Bool("Enabled", IsEffectEnabled())) {
        BeginStartDelay(m_fStartDelay);
    } else {
        m_iState = STATE_ENDED;
    }
    // Not configured yet, so this only stores the flag.
    SetEnabled(m_iState != STATE_ENDED, false);

    // An out-of-range cycle type falls back to 0, and a frequency at or below 0.0001 falls back to
    // 1, so the divisions by frequency here and in Advance never divide by zero.
    int iCycleType = Int("CycleType", 0);
    if (iCycleType < 0 || iCycleType > 2) iCycleType = 0;
    float fFrequency = Float("Frequency", 1.0f);
    if (fFrequency <= 0.0001f) fFrequency = 1.0f;
    for (int i = 0; i < m_kControllers.GetCount(); ++i) {
        m_kControllers[i]->SetCycleType(static_cast<SgTimeController::CycleType>(iCycleType));
        m_kControllers[i]->SetFrequency(fFrequency);
    }
    for (int i = 0; i < m_kControllers.GetCount(); ++i) m_kControllers[i]->Start(kStartAtFirstUpdate);

    m_bUpdateAlways = Bool("UpdateAlways", m_bUpdateAlways);
    // UseGameTime (on by default) lets the animation time grow with the frame step without limit;
    // AnimType, Start and Duration are read only when it is off.
    if (Bool("UseGameTime", true)) {
        m_iAnimKind = KIND_GAME_TIME;
    } else {
        m_iAnimKind = AnimKindFromName(pkSection ? pkSection->GetStringOrAdd("AnimType", "NoType") : VeskString("NoType"));
        int iStart = Int("Start", 0);
        if (iStart < 0) iStart = 0;
        // Example: Start 30 and Duration 61 give a start time of 1.0 s and an end time of 1.0 +
        // 60/30 = 3.0 s; Duration is at least 2, so the range is at least one frame long.
        // Backwards begins at the end time and the other kinds at the start, both divided by
        // frequency because Advance multiplies the animation time by it.
        int iDuration = Int("Duration", 2);
        if (iDuration < 2) iDuration = 2;
        m_fStartTime = static_cast<float>(iStart) * kFrameTime;
        m_fEndTime = m_fStartTime + static_cast<float>(iDuration - 1) * kFrameTime;
        m_fAnimationTime = (m_iAnimKind == KIND_BACKWARDS ? m_fEndTime : m_fStartTime) / fFrequency;
    }
    m_bConfigured = true;
}

// The running time is reset only when running starts at once; after a real delay, Advance resets
// it at the change to running.
void CEffectAnimationController::BeginStartDelay(float fDelay) {
    if (fDelay > 0.0f) {
        m_iState = STATE_START_DELAY;
        m_kCountdown.Reset(fDelay);
    } else {
        m_iState = STATE_RUNNING;
        m_fRunningTime = 0.0f;
        m_kCountdown.Reset(-1.0f);
    }
}

void CEffectAnimationController::BeginStopDelay(float fDelay) {
    if (fDelay > 0.0f) {
        m_iState = STATE_STOP_DELAY;
        m_kCountdown.Reset(fDelay);
    } else {
        m_iState = STATE_ENDED;
        m_kCountdown.Reset(-1.0f);
    }
}

void CEffectAnimationController::End() {
    m_kCountdown.Reset(-1.0f);
    m_iState = STATE_ENDED;
    SetEnabled(false, false);
}

// Before configuration the flag is only stored. Switching on while running, or off while stopping
// or ended, changes nothing. Otherwise the new delay is the full delay scaled by the countdown
// fraction: a fraction of 0.7 when switched off during a start delay gives a stop delay of 0.3 x
// StopDelay.
void CEffectAnimationController::OnEnabledChanged() {
    if (!m_bConfigured) return;
    if (IsEffectEnabled()) {
        if (m_iState == STATE_STOP_DELAY) {
            BeginStartDelay(m_fStartDelay * m_kCountdown.GetFraction());
        } else if (m_iState == STATE_ENDED) {
            BeginStartDelay(m_fStartDelay);
        }
    } else {
        if (m_iState == STATE_START_DELAY) {
            BeginStopDelay(m_fStopDelay * (1.0f - m_kCountdown.GetFraction()));
        } else if (m_iState == STATE_RUNNING) {
            BeginStopDelay(m_fStopDelay);
        }
    }
}

void CEffectAnimationController::Pose(float fTime) {
    if (SgAVObject* pkNode = GetNode()) pkNode->UpdateDownwardPass(fTime, true);
}

void CEffectAnimationController::Reset() {
    m_fAnimationTime = 0.0f;
    Pose(0.0f);
}

void CEffectAnimationController::Advance(const CVeskGameFrameInfo& kInfo) {
    // The frame-time check lets Update, IsInViewRange or several cameras step the animation at
    // most once per frame time.
    if (m_iState == STATE_ENDED || !m_bConfigured || kInfo.m_fTime == m_fLastFrameTime) return;
    m_fLastFrameTime = kInfo.m_fTime;

    const float fFrequency = m_kControllers.GetCount() > 0 ? m_kControllers[0]->GetFrequency() : 1.0f;
    float fStep = kInfo.m_fFrameStep;
    // During a delay the step is scaled by the countdown fraction when progressive, and is zero
    // otherwise. Example: a 0.033 s frame at fraction 0.25 steps 0.00825 s in a stop delay and
    // 0.02475 s in a start delay.
    if (m_iState == STATE_STOP_DELAY) {
        fStep = m_bStopDelayProgressive ? fStep * m_kCountdown.GetFraction() : 0.0f;
    } else if (m_iState == STATE_START_DELAY) {
        fStep = m_bStartDelayProgressive ? fStep * (1.0f - m_kCountdown.GetFraction()) : 0.0f;
    }

    const bool bAdvanced = fStep > 0.0f;
    if (bAdvanced) {
        switch (m_iAnimKind) {
        case KIND_GAME_TIME:
            m_fAnimationTime += fStep;
            break;
        case KIND_FORWARDS:
            m_fAnimationTime += fStep;
            // The end test compares scaled time. With frequency 2 and an end time of 3.0 s,
            // forwards stops at animation time 1.5 and the kind becomes KIND_NONE; later frames
            // keep posing that same time.
            if (m_fAnimationTime * fFrequency >= m_fEndTime) {
                m_iAnimKind = KIND_NONE;
                m_fAnimationTime = m_fEndTime / fFrequency;
            }
            break;
        case KIND_BACKWARDS:
            m_fAnimationTime -= fStep;
            if (m_fAnimationTime * fFrequency <= m_fStartTime) {
                m_iAnimKind = KIND_NONE;
                m_fAnimationTime = m_fStartTime / fFrequency;
            }
            break;
        case KIND_LOOPED: {
            m_fAnimationTime += fStep;
            // Example: a range of 1.0 to 3.0 s at frequency 1 gives a 2 s loop, and animation time
            // 3.2 wraps to 1.2.
            const float fLoop = (m_fEndTime - m_fStartTime) / fFrequency;
            // A range of one frame still has a length; guard anyway against a zero loop.
            while (fLoop > 0.0f && m_fEndTime <= m_fAnimationTime * fFrequency) m_fAnimationTime -= fLoop;
            break;
        }
        default:
            break;
        }
    }

    // The countdown is updated with the absolute frame time after the step has used the fraction
    // from before this update.
    if (m_iState == STATE_START_DELAY) {
        if (!m_kCountdown.Update(kInfo.m_fTime)) {
            m_iState = STATE_RUNNING;
            m_fRunningTime = 0.0f;
            m_kCountdown.Reset(-1.0f);
        }
    } else if (m_iState == STATE_STOP_DELAY) {
        if (!m_kCountdown.Update(kInfo.m_fTime)) End();
    }

    // The node is posed only on a positive step, so a delay that is not progressive freezes the
    // pose.
    if (bAdvanced) Pose(m_fAnimationTime);

    // Running time counts the raw frame step, including the frame on which the start delay ended.
    // Past a positive MaxAnimationTime, the stop delay starts directly, without OnEnabledChanged,
    // and the switch stays set until End clears it.
    if (m_iState == STATE_RUNNING) {
        m_fRunningTime += kInfo.m_fFrameStep;
        if (m_fMaxAnimationTime > 0.0f && m_fRunningTime > m_fMaxAnimationTime) {
            if (m_fStopDelay > 0.0f) {
                m_iState = STATE_STOP_DELAY;
                m_kCountdown.Reset(m_fStopDelay);
            } else {
                End();
            }
        }
    }
}

void CEffectAnimationController::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bUpdateAlways) Advance(kInfo);
    CEffect::Update(kInfo);
}

bool CEffectAnimationController::IsInViewRange(SgAVObject*, SgCamera*) {
    // Drawing drives the animation when UpdateAlways is off, using the level's frame info; without
    // a level nothing advances, yet the node is still drawn.
    if (const CVeskGameFrameInfo* pkInfo = GetLevel() ? GetLevel()->GetFrameInfo() : nullptr) Advance(*pkInfo);
    return true;
}

void CEffectAnimationController::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    const VeskString kWord = TranslateEvent(kEvent);
    // On means the flag is set and the state is start delay or running; after MaxAnimationTime has
    // begun a stop delay, the flag can still be set while this reads off.
    const bool bOn = (m_iState == STATE_START_DELAY || m_iState == STATE_RUNNING) && IsEffectEnabled();
    if (EventWordChangesSwitch(bOn, kWord)) {
        SetEnabled(!bOn, false);
    } else if (strcasecmp(kWord.GetText(), "RESET") == 0) {
        Reset();
    }
    CVeskGameObject::HandleEvent(iValue, kWord);
}

bool CEffectAnimationController::WantsUpdate() const {
    return CEffect::WantsUpdate() || (m_bConfigured && m_bUpdateAlways);
}

CEffectAnimationControllerType::CEffectAnimationControllerType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimationControllerType::~CEffectAnimationControllerType() = default;

CVeskGameObject* CEffectAnimationControllerType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "%s_%d", true);
    if (auto* pkAnimation = dynamic_cast<CEffectAnimationController*>(pkEffect))
        pkAnimation->Setup(kDescription.m_spNode, kDescription.m_pkIni, kDescription.m_pkLevel);
    return pkEffect;
}

CVeskGameObject* CEffectAnimationControllerType::NewInstance(const VeskString& kName) {
    return new CEffectAnimationController(kName, this);
}

bool CEffectAnimationControllerType::OwnsNodeAnimation(SgAVObject*) const { return true; }
