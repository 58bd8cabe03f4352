#pragma once
// What the game menus show and keep between windows. For now the selection values the menus and
// the intro share and the post-race choice; the championships, colour table and menu assets come
// with the menu data itself.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppFixedDatabase;

class CAppMenuData : public CVeskObjectNoCopy {
public:
    CAppMenuData() = default;
    ~CAppMenuData() = default;

    // At the data manager's start: the menus' start values from the database.
    void Reset(const CAppFixedDatabase& kDatabase);
    // At shutdown.
    void Unload();

    static constexpr int kSelectionValueCount = 13;

    // The menus' selections; the intro clears the second before the menus first run.
    int32_t m_aiSelectionValues[kSelectionValueCount] = {};
    // The choice made in the post-race or pause menus, which the finalize phase turns into its
    // result.
    int32_t m_iPostRaceChoice = 0;
};
