/*
 * Keeps a track's night flag and turns it into two text macros, then substitutes them into strings
 * and into the INI texts of scene nodes. The key and value arrays are parallel: index k of one
 * pairs with index k of the other. RebuildMacros fills them, and Load calls it, so Load must run
 * before any substitution. ApplyToNodeTexts feeds a node's text through ReplaceMacros and writes
 * back the result.
 */
#include "game/world/CTimeOfDaySettings.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/CVeskSgNodeIni.h"

CTimeOfDaySettings::~CTimeOfDaySettings() {
    m_kMacroKeys.Clear(true);
    m_kMacroValues.Clear(true);
}

void CTimeOfDaySettings::Load(CVeskIniSection* pkSection) {
    if (pkSection) {
        m_bNightTime = pkSection->GetBoolOrAdd("NightTime", m_bNightTime);
        // The lighting flag falls back to the night flag just read, so a section without that key
        // keeps both flags equal.
        m_bNightTimeForVehicleLighting = pkSection->GetBool("NightTimeForVehicleLighting", m_bNightTime);
    }
    // Runs even without a section, so the macros always match the current flag.
    RebuildMacros();
}

void CTimeOfDaySettings::RebuildMacros() {
    // Both arrays are emptied first, so a second Load does not leave duplicate keys behind.
    m_kMacroKeys.Clear(true);
    m_kMacroValues.Clear(true);
    m_kMacroKeys.Add(VeskString("<<NightTime>>"));
    // With night on, "<<NightTime>>" maps to "1" and "<<DayTime>>" maps to "0"; with night off the
    // values swap.
    m_kMacroValues.Add(VeskString::Format("%d", m_bNightTime ? 1 : 0));
    m_kMacroKeys.Add(VeskString("<<DayTime>>"));
    m_kMacroValues.Add(VeskString::Format("%d", m_bNightTime ? 0 : 1));
}

int CTimeOfDaySettings::ReplaceMacros(VeskString& kText) const {
    int iCount = 0;
    int i = kText.Find("<<");
    while (i >= 0) {
        int iResume = i + 1;
        for (int k = 0; k < m_kMacroKeys.GetCount(); ++k) {
            const VeskString& kKey = m_kMacroKeys[k];
            // A key longer than the rest of the text cannot match, and skipping it keeps the
            // compare inside the string.
            if (kKey.GetLength() > kText.GetLength() - i) continue;
            if (StrNCmpFlag(kText.GetText() + i, kKey.GetLength(), kKey.GetText(), kKey.GetLength(), 0) != 0) continue;
            const VeskString& kValue = m_kMacroValues[k];
            kText = VeskString::Join({std::string_view(kText.GetText(), static_cast<size_t>(i)), kValue.GetText(),
                                      kText.GetText() + i + kKey.GetLength()});
            // The scan resumes after the inserted value, so a value is never scanned again.
            // Example: in "a<<DayTime>>b" with value "1", i is 1, the text becomes "a1b", the scan
            // resumes at 2, no "<<" is found, and the count is 1.
            iResume = i + kValue.GetLength();
            ++iCount;
            break;
        }
        // An unmatched "<<" is stepped over, so the search never finds it again.
        i = kText.Find("<<", iResume);
    }
    return iCount;
}

int CTimeOfDaySettings::ApplyToNodeTexts(SgObject* pkObject, bool bRecurse) const {
    if (!pkObject) return 0;
    int iCount = 0;
    VeskString kText(GetNodeStringDataText(pkObject));
    if (!kText.IsEmpty()) {
        const int iReplaced = ReplaceMacros(kText);
        // The node is written back only when something was replaced.
        if (iReplaced > 0) SetNodeStringData(pkObject, kText.GetText());
        iCount += iReplaced;
    }
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (bRecurse && pkNode) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            SgAVObject* pkChild = pkNode->GetAt(i);
            // Only children that are nodes are visited; the object passed in is processed even
            // when it is not a node.
            if (SgDynamicCast<SgNode>(pkChild)) iCount += ApplyToNodeTexts(pkChild, true);
        }
    }
    return iCount;
}
