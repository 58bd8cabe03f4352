#pragma once
// A bitmap font known by its name. Loading glyphs and drawing come with the fonts' own work; until
// then a font is its name, which is all the application's font lookup needs.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskSgFont : public CVeskRC {
public:
    explicit CVeskSgFont(const char* pcName) : m_kName(pcName ? pcName : "") {}

    const VeskString& GetName() const { return m_kName; }

private:
    VeskString m_kName;
};
