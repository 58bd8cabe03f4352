/*
 * Setup binds the node, reads the [Sound] section, creates the source and starts it when the
 * effect is already on. Update counts elapsed time against the duration and keeps the source at
 * the node. HandleEvent turns switch words into Stop or Play. Play is the one place that positions
 * the source, restarts the elapsed time and counts plays, so every start, whether from Setup or
 * from an event, goes through it.
 */
#include "game/effects/CEffectAnimatedSound.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgNodeIni.h"
#include "sound/CSndEnginePC.h"

CEffectAnimatedSound::CEffectAnimatedSound(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedSound::~CEffectAnimatedSound() = default;

void CEffectAnimatedSound::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    SetNode(pkNode, GetEffectVizMode());
    if (CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Sound") : nullptr) {
        const VeskString kType = pkSection->GetStringOrAdd("SoundType", "");
        if (!kType.IsEmpty()) {
            CSndEnginePC* pkEngine = GetSndEngine();
            // The error path needs the engine to be both enabled and started and the type to be
            // unknown; when the engine is off, the type is not checked and CreateSource is asked
            // anyway.
            if (pkEngine->IsEnabled() && pkEngine->IsStarted() && !pkEngine->FindType(kType)) {
                VeskErrorLog(VeskString::Format("Effect node '%s': unknown SoundType '%s', no sound",
                                                GetObjectNameForMessage(pkNode).GetText(), kType.GetText())
                                 .GetText());
            } else {
                // Null while the sound engine is not started: no source then.
                m_spSource = pkEngine->CreateSource(kType, true, CSndListenerId(0));
            }
        }
        // Read even when SoundType is empty, so any [Sound] section gets these keys added to the
        // text.
        m_bLooping = pkSection->GetBoolOrAdd("Looping", true);
        m_fDuration = pkSection->GetFloatOrAdd("Duration", -1.0f);
    }
    // Runs after the settings, so the first play already uses the looping flag just read.
    StartIfOn(IsEffectEnabled());
    SetActive(WantsUpdate());
}

void CEffectAnimatedSound::PlaceSource() {
    auto* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (m_spSource.IsValid() && pkNode) m_spSource->SetPosition(pkNode->GetWorldTranslate() * kMetresPerUnit);
}

bool CEffectAnimatedSound::Play() {
    PlaceSource();
    const bool bPlays = m_spSource->Play(m_bLooping);
    m_fElapsed = 0.0f;
    ++m_iPlayCount;
    return bPlays;
}

// The short-circuit order matters: Play dereferences the source, so it is reached only when the
// effect is on and the source is valid.
bool CEffectAnimatedSound::StartIfOn(bool bOn) { return bOn && m_spSource.IsValid() && Play(); }

void CEffectAnimatedSound::Update(const CVeskGameFrameInfo& kInfo) {
    if (IsEffectEnabled() && m_spSource.IsValid()) {
        m_fElapsed += kInfo.m_fFrameStep;
        // Example: Duration 2.0 with 0.5 s frames stops the sound on the fifth update, when
        // elapsed reaches 2.5. A negative duration (the default -1) never stops it. Once past the
        // duration, Stop is called again on every later frame while the effect is on.
        if (m_fDuration >= 0.0f && m_fElapsed > m_fDuration) m_spSource->Stop();
        PlaceSource();
    }
    CEffect::Update(kInfo);
}

void CEffectAnimatedSound::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    const VeskString kWord = TranslateEvent(kEvent);
    // The branch is chosen from the old switch state, and Stop or Play runs before the flag is
    // flipped.
    if (m_spSource.IsValid() && EventWordChangesSwitch(IsEffectEnabled(), kWord)) {
        if (IsEffectEnabled()) {
            m_spSource->Stop();
        } else {
            Play();
        }
        SetEnabled(!IsEffectEnabled(), false);
    }
    // The base handler gets the translated word, not the raw event.
    CVeskGameObject::HandleEvent(iValue, kWord);
}

CEffectAnimatedSoundType::CEffectAnimatedSoundType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedSoundType::~CEffectAnimatedSoundType() = default;

CVeskGameObject* CEffectAnimatedSoundType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedSound%d");
    // Setup runs only when the created object is of this kind; otherwise the object is returned
    // without setup.
    if (auto* pkSound = dynamic_cast<CEffectAnimatedSound*>(pkEffect)) pkSound->Setup(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffectAnimatedSoundType::DescribeSettings(CVeskIniFile*) {}

CVeskGameObject* CEffectAnimatedSoundType::NewInstance(const VeskString& kName) { return new CEffectAnimatedSound(kName, this); }
