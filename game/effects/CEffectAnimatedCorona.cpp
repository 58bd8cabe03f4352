/*
 * Setup, run after the effect's Load, reads the optional enable animation and makes a corona
 * object of the level's corona type from the same description, which it adds to the level, binds
 * its node to and adds as a listener. Each Update advances the animation while the effect is on
 * and writes the result into the corona's on flag; m_kCorona holds the corona until destruction.
 */
#include "game/effects/CEffectAnimatedCorona.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"

CEffectAnimatedCorona::CEffectAnimatedCorona(const VeskString& kName, CVeskGameObjectType* pkType) : CEffect(kName, pkType) {}

CEffectAnimatedCorona::~CEffectAnimatedCorona() { m_kCorona.Release(); }

CVeskGameObjectCorona* CEffectAnimatedCorona::GetCoronaObject() const {
    // m_kCorona is only assigned from a pointer that passed the dynamic_cast in Setup, so this
    // cast matches the held object.
    return static_cast<CVeskGameObjectCorona*>(m_kCorona.Get());
}

void CEffectAnimatedCorona::Setup(const CVeskGameObjectDescription& kDescription) {
    if (CVeskIniSection* pkSection =
            kDescription.m_pkIni ? kDescription.m_pkIni->FindSection("CoronaEnableAnimation") : nullptr) {
        m_spEnableAnimation = new CVeskGameObjectFloatAnimationProperty;
        m_spEnableAnimation->Load(pkSection, kDescription.m_spNode);
    }
    CVeskGameObjectType* pkCoronaType =
        kDescription.m_pkLevel ? kDescription.m_pkLevel->FindObjectType(CVeskGameObjectCoronaType::TYPE_NAME) : nullptr;
    // Without a level or a corona type nothing is made, and no node is bound here.
    CVeskGameObject* pkMade = pkCoronaType ? pkCoronaType->CreateFromDescription(kDescription) : nullptr;
    if (auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkMade)) {
        m_kCorona = pkCorona;
        // A listener outside a level hears nothing: the corona joins the level so that the
        // effect's events reach it.
        if (kDescription.m_pkLevel) kDescription.m_pkLevel->AddObject(pkCorona);
        SetNode(pkCorona->GetCorona(), GetEffectVizMode());
        AddListener(pkCorona);
        SetCoronaFromAnimation();
    } else if (pkMade) {
        // Another kind under the name: not a corona to blink, and nobody else holds it.
        CVeskObjectRef kDrop(pkMade);
    }
    // Activation comes last because WantsUpdate looks at the bound node and the corona.
    SetActive(WantsUpdate());
}

void CEffectAnimatedCorona::SetCoronaFromAnimation() {
    CVeskGameObjectCorona* pkCorona = GetCoronaObject();
    if (!m_spEnableAnimation.IsValid() || !pkCorona || !pkCorona->GetCorona()) return;
    // Strictly above the threshold: a value of 0.45 leaves the corona dark, 0.5 lights it.
    pkCorona->GetCorona()->m_bEnabled = m_spEnableAnimation->GetValue() > kOnThreshold;
}

void CEffectAnimatedCorona::Update(const CVeskGameFrameInfo& kInfo) {
    // While the effect is off the animation does not advance and the corona keeps its last on
    // flag.
    if (IsEffectEnabled() && m_spEnableAnimation.IsValid()) {
        m_spEnableAnimation->Advance(kInfo.m_fFrameStep);
        SetCoronaFromAnimation();
    }
    CEffect::Update(kInfo);
}

bool CEffectAnimatedCorona::WantsUpdate() const {
    if (CEffect::WantsUpdate()) return true;
    // An animation of one key or none does not ask for per-frame updates unless the node is
    // dynamic.
    return GetCoronaObject() && m_spEnableAnimation.IsValid() && m_spEnableAnimation->GetData() &&
           m_spEnableAnimation->GetData()->GetKeyCount() > 1;
}

CEffectAnimatedCoronaType::CEffectAnimatedCoronaType() : CVeskGameObjectType(TYPE_NAME) {}

CEffectAnimatedCoronaType::~CEffectAnimatedCoronaType() = default;

CVeskGameObject* CEffectAnimatedCoronaType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect* pkEffect = CEffect::CreateForType(*this, kDescription, "EffectAnimatedCorona%d");
    if (auto* pkCorona = dynamic_cast<CEffectAnimatedCorona*>(pkEffect)) pkCorona->Setup(kDescription);
    return pkEffect;
}

void CEffectAnimatedCoronaType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"}); }

CVeskGameObject* CEffectAnimatedCoronaType::NewInstance(const VeskString& kName) { return new CEffectAnimatedCorona(kName, this); }
