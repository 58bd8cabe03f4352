#include "shell/CVeskSgFontMgr.h"

#include <strings.h>

CVeskSgFont* CVeskSgFontMgr::FindFont(const char* pcName) const {
    if (!pcName) return nullptr;
    for (const CVeskRCPtr<CVeskSgFont>& kFont : m_kFonts) {
        if (kFont.Get() && strcasecmp(kFont.Get()->GetName().GetText(), pcName) == 0) return kFont.Get();
    }
    return nullptr;
}
