/*
 * Reads one integer for a control from its menu level's pointer text, parsed as INI text under the
 * control's name; a missing level, "Mouse" section or key leaves the output untouched and returns
 * false.
 */
#include "menu/text/CVeskMenuPointerText.h"

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/controls/CVeskMenuControl.h"

bool CVeskMenuPointerText::ReadInt(const CVeskMenuControl* pkControl, const char* pcKey, int32_t& riValue) {
    auto* pkLevel = pkControl ? dynamic_cast<CVeskMenuLevel*>(pkControl->GetLevel()) : nullptr;
    if (!pkLevel) return false;
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile(pkControl->GetName(), pkLevel->GetPointerText());
    const CVeskIniSection* pkSection = spIni->FindSection("Mouse");
    if (!pkSection || !pkSection->FindEntry(pcKey)) return false;
    riValue = pkSection->GetInt(pcKey, 0);
    return true;
}
