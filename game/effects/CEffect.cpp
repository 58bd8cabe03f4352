/*
 * Implements the behaviour every effect kind shares: reading the common keys of a node's INI text,
 * the on/off switch, event renaming and the creation steps. CreateForType advances the random
 * seed, makes the named instance through the type's NewInstance and runs Load, and the kind's own
 * setup follows. Load sets the visibility mode and the switch that WantsUpdate and
 * BindNodeAndActivate later read.
 */
#include "game/effects/CEffect.h"

#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/objects/GameObjectCast.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// Pairs a VizType word of [Effect] with the visibility mode ReadVizType stores for it.
struct EffectVizTypeName {
    const char* m_pcName;
    int m_iMode;
};
constexpr EffectVizTypeName kEffectVizTypes[] = {
    {"STATIC", CVeskGameObject::VIZ_STATIC},
    {"DYNAMIC", CVeskGameObject::VIZ_DYNAMIC},
    {"IGNORE", CVeskGameObject::VIZ_NONE},
    {"PERMANENT", CVeskGameObject::VIZ_STATIC_FIXED},
};

}  // namespace

CEffect::CEffect(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}

CEffect::~CEffect() = default;

void CEffect::Update(const CVeskGameFrameInfo&) {
    if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) pkVizMgr->UpdateDynamicObject(this);
}

bool CEffect::IsInViewRange(SgAVObject*, SgCamera*) { return true; }

void CEffect::SetEnabled(bool) {}

int CEffect::SetEnabled(bool bOn, bool bRecursive) {
    // OnEnabledChanged fires only on a real change, so switching an effect to the state it already
    // has does nothing locally, though its listeners are still visited.
    if (m_bEnabled != bOn) {
        m_bEnabled = bOn;
        OnEnabledChanged();
    }
    if (!bRecursive) return 0;
    // The count is read on every turn, as the event walk does: a switched effect may add listeners.
    for (int i = 0; i < GetListenerCount(); ++i)
        if (auto* pkEffect = dynamic_cast<CEffect*>(GetListener(i))) pkEffect->SetEnabled(bOn, true);
    // The count is read after the walk: with three listeners of which one is an effect, 3 is
    // returned.
    return GetListenerCount();
}

void CEffect::OnEnabledChanged() {}

VeskString CEffect::TranslateEvent(const VeskString& kWord) const {
    return TranslateEventWord(m_spEventTranslations.Get(), kWord);
}

void CEffect::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    const VeskString kWord = TranslateEvent(kEvent);
    // The switch is flipped directly rather than through SetEnabled, so listeners are not switched
    // here; they only receive the renamed word from the base handler.
    if (EventWordChangesSwitch(m_bEnabled, kWord)) {
        m_bEnabled = !m_bEnabled;
        OnEnabledChanged();
    }
    CVeskGameObject::HandleEvent(iValue, kWord);
}

// False until a node is bound, so SetActive(WantsUpdate()) has to follow SetNode.
bool CEffect::WantsUpdate() const { return GetNode() && m_iEffectVizMode == VIZ_DYNAMIC; }

void CEffect::Load(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    // Without a text the defaults stay: switched off and placed as static.
    if (!pkIni) return;
    ReadVizType(pkNode, pkIni);
    ReadEventTranslations(m_spEventTranslations, pkIni->GetOrAddSection("EffectEvents"));
    m_bEnabled = pkIni->GetBool("Effect", "InitiallyEnabled", m_bEnabled);
    m_kEffectName = GetNodeEffectName(pkNode);
    ApplyZBufferSettings(pkNode, pkIni);
    ApplyEffectChildrenAction(pkNode, false);
}

void CEffect::ReadVizType(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    const VeskString kVizType = pkIni->GetOrAddSection("Effect")->GetString("VizType", "");
    // An empty or missing VizType keeps the current mode; for example 'PERMANENT' gives
    // VIZ_STATIC_FIXED, while an unknown word such as 'FOO' gives VIZ_STATIC and is logged.
    if (kVizType.IsEmpty()) return;
    for (const EffectVizTypeName& kType : kEffectVizTypes) {
        if (StrCmpFlag(kVizType.GetText(), kType.m_pcName, 0) == 0) {
            m_iEffectVizMode = kType.m_iMode;
            return;
        }
    }
    m_iEffectVizMode = VIZ_STATIC;
    VeskErrorLog(VeskString::Format("Effect %s: [Effect] unknown VizType '%s', placed as STATIC",
                                    DescribeSourceForMessage(pkNode, pkIni).GetText(), kVizType.GetText())
                     .GetText());
}

void CEffect::ApplyZBufferSettings(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    const CVeskIniSection* pkSection = pkIni->FindSection("EffectSgProperties");
    if (!pkNode || !pkSection) return;
    const VeskString* pkWrite = pkSection->FindEntry("ZBufferWrite");
    const VeskString* pkTest = pkSection->FindEntry("ZBufferTest");
    if (!pkWrite && !pkTest) return;
    // The depth state the node draws with now, its own property or the one it inherits.
    bool bTest = true;
    // Starting from the effective state lets each key override only its own flag: with only
    // ZBufferWrite=false and an inherited test on, the node ends with test on and write off.
    bool bWrite = true;
    const SgPointer<SgPropertyState> spState = pkNode->GatherPropertyState();
    if (const SgZBufferProperty* pkCurrent = spState ? spState->GetZBuffer() : nullptr) {
        bTest = pkCurrent->GetZBufferTest();
        bWrite = pkCurrent->GetZBufferWrite();
    }
    if (pkTest) bTest = VeskIniEntryValue(*pkTest).ToBool();
    if (pkWrite) bWrite = VeskIniEntryValue(*pkWrite).ToBool();
    SgPointer<SgZBufferProperty> spZBuffer = new SgZBufferProperty;
    spZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    spZBuffer->SetZBufferTest(bTest);
    spZBuffer->SetZBufferWrite(bWrite);
    // The old property is removed first so the node carries only the new one, and UpdateProperties
    // refreshes its state afterwards.
    pkNode->RemoveProperty(SgProperty::ZBUFFER);
    pkNode->AttachProperty(spZBuffer);
    pkNode->UpdateProperties();
}

void CEffect::AdvanceRandomSeedIfAsked(CVeskIniFile* pkIni) {
    // Advances only when the section exists and NewRandomSeed is true.
    if (pkIni && pkIni->FindSection("Effect") && pkIni->GetBool("Effect", "NewRandomSeed", false)) NextTableRandom();
}

CEffect* CEffect::CreateForType(CVeskGameObjectType& kType, const CVeskGameObjectDescription& kDescription,
                                const char* pcNameFormat, bool bTypeNameFirst) {
    // The seed step runs before the name and the instance, even when no effect gets made.
    AdvanceRandomSeedIfAsked(kDescription.m_pkIni);
    // With "EffectAnimatedLight%d" and a created count of 4 the name is "EffectAnimatedLight4";
    // bTypeNameFirst passes the type name as the first argument instead.
    const VeskString kName = bTypeNameFirst
                                 ? VeskString::Format(pcNameFormat, kType.GetName().GetText(), kType.GetCreatedCount())
                                 : VeskString::Format(pcNameFormat, kType.GetCreatedCount());
    auto* pkEffect = CastOrDelete<CEffect>(kType.NewInstance(kName));
    if (!pkEffect) return nullptr;
    pkEffect->Load(kDescription.m_spNode, kDescription.m_pkIni);
    return pkEffect;
}

void CEffect::BindNodeAndActivate(SgAVObject* pkNode) {
    // The node is bound before SetActive because WantsUpdate reads the bound node and the loaded
    // mode.
    SetNode(pkNode, m_iEffectVizMode);
    SetActive(WantsUpdate());
}

VeskString CEffect::DescribeSourceForMessage(const SgAVObject* pkNode, const CVeskIniFile* pkIni) {
    if (pkNode && pkNode->GetName() && *pkNode->GetName()) return VeskString::Format("node '%s'", pkNode->GetName());
    if (pkIni && !pkIni->GetPath().IsEmpty()) return VeskString::Format("file '%s'", pkIni->GetPath().GetText());
    return VeskString::Format("node '%s'", GetObjectNameForMessage(pkNode).GetText());
}

void CEffect::DescribeEffectKeys(CVeskIniFile* pkIni, std::initializer_list<const char*> kKeys) {
    if (!pkIni || kKeys.size() == 0) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("Effect");
    for (const char* pcKey : kKeys) pkSection->GetStringOrAdd(pcKey, "");
}
