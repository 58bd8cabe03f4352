#pragma once
// The application's list of loaded bitmap fonts, in load order. Loading from font files comes with
// the fonts' own work; until then fonts are added ready-made.
#include <vector>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgFont.h"

class CVeskSgFontMgr {
public:
    void AddFont(CVeskSgFont* pkFont) { m_kFonts.emplace_back(pkFont); }
    int GetFontCount() const { return static_cast<int>(m_kFonts.size()); }
    CVeskSgFont* GetFont(int i) const { return m_kFonts[static_cast<size_t>(i)].Get(); }
    // The first font whose name equals the name ignoring case, or null.
    CVeskSgFont* FindFont(const char* pcName) const;
    void ReleaseFonts() { m_kFonts.clear(); }

private:
    std::vector<CVeskRCPtr<CVeskSgFont>> m_kFonts;
};
