#include "game/ai/AISettingsIni.h"

#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskString.h"

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue) {
    const VeskString kDefault = VeskString::Format("%f", static_cast<double>(fValue));
    return static_cast<float>(std::atof(VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, kDefault)).GetText()));
}
