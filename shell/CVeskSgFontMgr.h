#pragma once
// A list of loaded bitmap fonts in load order, each held with one reference. The application
// embeds one and fills it from section "Fonts" of its INI; the simple text menu keeps its own.
#include <vector>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgFont.h"

class CVeskSgApplication;

class CVeskSgFontMgr {
public:
    // The font first requested under that file name (ignoring case); otherwise the file is loaded
    // and the font appended. Null when it cannot be loaded; nothing is added then.
    CVeskSgFont* GetFont(const char* pcFileName, CVeskSgApplication* pkApp);
    // The first font whose NAME equals the name ignoring case, or null; never loads.
    CVeskSgFont* FindFont(const char* pcName) const;

    int GetFontCount() const { return static_cast<int>(m_kFonts.size()); }
    CVeskSgFont* GetFontAt(int i) const { return m_kFonts[static_cast<size_t>(i)].Get(); }
    void ReleaseFonts() { m_kFonts.clear(); }

private:
    std::vector<CVeskRCPtr<CVeskSgFont>> m_kFonts;
};
