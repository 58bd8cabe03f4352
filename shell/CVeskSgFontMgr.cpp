/*
 * Fonts are kept in load order. GetFont matches on file name and loads and appends a font on a
 * miss, while FindFont matches on font name and never loads. Both compare ignoring case and return
 * the first match.
 */
#include "shell/CVeskSgFontMgr.h"

#include <strings.h>

CVeskSgFont* CVeskSgFontMgr::GetFont(const char* pcFileName, CVeskSgApplication* pkApp) {
    if (!pcFileName) return nullptr;
    for (const CVeskRCPtr<CVeskSgFont>& kFont : m_kFonts) {
        if (strcasecmp(kFont->GetFileName().GetText(), pcFileName) == 0) return kFont.Get();
    }
    CVeskSgFont* pkFont = LoadFont(pcFileName, pkApp);
    if (pkFont) m_kFonts.emplace_back(pkFont);
    return pkFont;
}

CVeskSgFont* CVeskSgFontMgr::FindFont(const char* pcName) const {
    if (!pcName) return nullptr;
    for (const CVeskRCPtr<CVeskSgFont>& kFont : m_kFonts) {
        if (strcasecmp(kFont->GetName().GetText(), pcName) == 0) return kFont.Get();
    }
    return nullptr;
}
