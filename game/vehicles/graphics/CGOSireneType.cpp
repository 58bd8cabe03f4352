/*
 * Builds a siren object from a scene node and the node's INI text. The INI sets the timing, the
 * enabled flag and the sound. Each child whose INI is typed as a corona is made into a corona
 * through the level's corona type; it is drawn, updated and owned by the siren and added to the
 * level. The coronas are then sorted by their [sirene] id and appended as entries. Children marked
 * glowable become lenses joined to the entries their INI lists. Last, the node is set, the enabled
 * flag is applied and the car root is found.
 */
#include "game/vehicles/graphics/CGOSireneType.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/vehicles/graphics/CGOSirene.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "sound/CSndEnginePC.h"

namespace {

// A child node with the INI parsed from it; the INI is null when the child has none, and such
// children are skipped below.
struct ChildNode {
    SgPointer<SgNode> m_spNode;
    CVeskRCPtr<CVeskIniFile> m_spIni;
};

// A created corona with its [sirene] "id", which defaults to 0.
struct FoundCorona {
    int m_iId;
    CVeskGameObjectCorona* m_pkCorona;
};

// The corona entries named by a list such as "0,2", at most iCount of them.
std::vector<int> ReadConnections(const VeskString& kList, int iCount) {
    // "0, 2,5" with a count of 2 gives {0, 2}; a count of 0, the default, gives nothing, so that
    // lens joins no corona.
    std::vector<int> kIndices;
    const char* pc = kList.GetText();
    while (pc && *pc && static_cast<int>(kIndices.size()) < iCount) {
        char* pcEnd = nullptr;
        const long lIndex = std::strtol(pc, &pcEnd, 10);
        // When strtol read no digits it did not move, so the loop stops here instead of spinning;
        // "0;2" gives only {0}.
        if (pcEnd == pc) break;
        kIndices.push_back(static_cast<int>(lIndex));
        pc = pcEnd;
        while (*pc == ',' || *pc == ' ') ++pc;
    }
    return kIndices;
}

}  // namespace

CGOSireneType::CGOSireneType() : CRaceGameObjectEntityType(VeskString(TYPE_NAME)) {}

CGOSireneType::~CGOSireneType() = default;

CVeskGameObject* CGOSireneType::NewInstance(const VeskString& kName) { return new CGOSirene(kName, this); }

CVeskGameObject* CGOSireneType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVeskGameLevel* pkLevel = kDescription.m_pkLevel;
    CVeskRCPtr<CVeskIniFile> spIni = kDescription.m_pkIni;
    // A new INI named after the node gives the GetOrAdd calls below a place to write their
    // defaults.
    if (!spIni.Get()) spIni = new CVeskIniFile(VeskString(pkNode->GetName() ? pkNode->GetName() : ""));

    auto* pkSiren = static_cast<CGOSirene*>(NewInstance(VeskString::Format(" %s_%d", TYPE_NAME, GetCreatedCount())));
    CVeskIniSection* pkSettings = spIni->GetOrAddSection("sirene");
    const bool bEnabled = pkSettings->GetStringOrAdd("enabled", "false").ToBool();
    const float fOnTime = pkSettings->GetStringOrAdd("coronaontime", "0.0f").ToFloat();
    const float fSwitchTime = pkSettings->GetStringOrAdd("coronaswitchtime", "0.0f").ToFloat();
    pkSiren->SetTimes(fOnTime, fSwitchTime);
    CVeskIniSection* pkSound = spIni->GetOrAddSection("sound");
    const VeskString kSoundType = pkSound->GetStringOrAdd("soundtype", "sirene");
    const bool b3D = pkSound->GetStringOrAdd("3d", "true").ToBool();
    // An empty sound type leaves the siren without a sound, and Update then skips the sound.
    pkSiren->SetSound(kSoundType.IsEmpty() ? nullptr : CSndEnginePC::GetInstance()->CreateSource(kSoundType, b3D), b3D);
    // The enabled flag decides how the coronas start.
    if (bEnabled) pkSiren->SetEnabled(true);

    // Taken first: a corona may take its node's place among the siren's children.
    std::vector<ChildNode> kChildren;
    // Entries that are not nodes are left out.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i)))
            kChildren.push_back({pkChild, CVeskGameLevel::ParseNodeIni(pkChild)});
    }

    // With no level, or no "Corona" type in it, no coronas are made; lenses are still read.
    // pkLevel is used below only when this type was found.
    auto* pkCoronaType =
        pkLevel ? dynamic_cast<CVeskGameObjectCoronaType*>(pkLevel->FindObjectType(VeskString("Corona"))) : nullptr;
    std::vector<FoundCorona> kCoronas;
    for (const ChildNode& kChild : kChildren) {
        if (!kChild.m_spIni.Get() || !pkCoronaType) continue;
        VeskString kType;
        kChild.m_spIni->GetString(kType, "General", "Type", "");
        // Children of any other type are skipped.
        if (StrCmpFlag(kType.GetText(), CVeskGameObjectCoronaType::TYPE_NAME, 0) != 0) continue;
        CVeskGameObjectCorona* pkCorona = pkCoronaType->CreateCorona(kChild.m_spNode, kChild.m_spIni.Get(), pkLevel,
                                                                     kDescription.m_pkApplication, false);
        if (!pkCorona) continue;
        if (CVeskSgCorona* pkLight = pkCorona->GetCorona()) {
            pkLight->SetVisibilityTest(CORONA_VISIBILITY_TEST);
            pkLight->m_fFadeInRate = CORONA_RANGE;
            pkLight->m_fFadeOutRate = CORONA_RANGE;
        }
        // Updating through the siren lets the object update at the end of CGOSirene::Update reach
        // the coronas.
        pkCorona->SetRenderParent(pkSiren);
        pkCorona->SetUpdateParent(pkSiren);
        pkCorona->SetOwner(pkSiren);
        pkLevel->AddObject(pkCorona);
        // The id comes from the child's own INI, not from its scene order.
        kCoronas.push_back({kChild.m_spIni->GetInt("sirene", "id", 0), pkCorona});
    }
    // An exchange sort that never swaps equal ids, so coronas of one id keep their scene order.
    for (size_t i = 1; i < kCoronas.size(); ++i) {
        // Ids [2, 0, 2, 1] end as [0, 1, 2, 2].
        for (size_t j = i; j > 0 && kCoronas[j - 1].m_iId > kCoronas[j].m_iId; --j) std::swap(kCoronas[j - 1], kCoronas[j]);
    }
    // An entry's index is its rank after sorting, so "connectedtocorona" counts ranks: coronas
    // with ids 5 and 9 are entries 0 and 1.
    for (const FoundCorona& kFound : kCoronas) pkSiren->AddCorona(kFound.m_pkCorona);

    for (const ChildNode& kChild : kChildren) {
        if (!kChild.m_spIni.Get() || !kChild.m_spIni->GetBool("sirene", "glowable", false)) continue;
        // One lens per glowable child is shared by all of its entries; each entry keeps its own
        // reference.
        CVeskRCPtr<CGlowableObject> spGlowable = new CGlowableObject(kChild.m_spNode);
        VeskString kCount;
        VeskString kList;
        kChild.m_spIni->GetString(kCount, "sirene", "connectioncount", "0");
        kChild.m_spIni->GetString(kList, "sirene", "connectedtocorona", "0");
        for (int iEntry : ReadConnections(kList, kCount.ToInt())) pkSiren->ConnectGlowable(iEntry, spGlowable.Get());
    }

    pkSiren->SetNode(pkNode, pkSiren->GetVizMode());
    pkSiren->SetVisibilityTracking(true);
    // Switching off comes after the coronas and lenses exist, so the current entry is darkened
    // along with its lens.
    if (!bEnabled) pkSiren->SetEnabled(false);
    // Looks above the siren's node for the node named with the car root prefix.
    pkSiren->FindCarRoot(pkNode);
    return pkSiren;
}
