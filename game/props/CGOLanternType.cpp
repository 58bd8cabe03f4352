/*
 * Builds lanterns from the [lantern] section of a lamp post's node and keeps each one so that,
 * once the level's objects exist, every lantern can gather coronas from the shared holder list of
 * the "DedicatedObject" type.
 */
#include "game/props/CGOLanternType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "shell/CVeskSgSceneUtil.h"

CGOLanternType::~CGOLanternType() = default;

CGOLantern* CGOLanternType::CreateLantern(const CVeskGameObjectDescription& kDescription) {
    CVeskIniSection* pkSection = kDescription.m_pkIni ? kDescription.m_pkIni->FindSection("lantern") : nullptr;
    // Any lamp count below 1 also yields no lantern.
    if (!pkSection || !kDescription.m_spNode || !pkSection->GetBool("hasCoronas", false)) return nullptr;
    const int iCount = pkSection->GetInt("coronacount", 0);
    if (iCount <= 0) return nullptr;
    auto* pkLantern = new CGOLantern(kDescription.m_spNode, pkSection->GetFloat("viewingdistance", 100.0f));
    // With coronacount 2, keys translate_0 and translate_1 are read. A missing key is added to the
    // section as "0,0,0", giving an offset at the post's origin.
    for (int i = 0; i < iCount; ++i) {
        const VeskString kOffset = pkSection->GetStringOrAdd(VeskString::Format("translate_%d", i).GetText(), "0,0,0");
        pkLantern->AddOffset(ParsePoint3(kOffset.GetText()));
    }
    m_kLanterns.Add(CVeskRCPtr<CGOLantern>(pkLantern));
    return pkLantern;
}

void CGOLanternType::OnObjectsCreated(const CVeskGameFrameInfo& kInfo) {
    // The frame's level is preferred; the type's own level is the fallback.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
    auto* pkProps = pkLevel ? dynamic_cast<CAppGameObjectDedicatedType*>(pkLevel->FindObjectType("DedicatedObject")) : nullptr;
    if (!pkProps) return;
    // Lanterns gather in creation order from one shared list, so a holder within reach of two
    // posts goes to the earlier lantern.
    for (int i = 0; i < m_kLanterns.GetCount(); ++i) m_kLanterns[i]->GatherCoronas(pkProps->GetCoronaHolders());
}
