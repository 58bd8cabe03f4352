/*
 * Returns the language-string table that gives each of the five car text ids its name, in the
 * order of kMenuCarTextIds.
 */
#include "tools/menudata/PelvorCarTexts.h"

namespace PelvorMenuData {

MenuTextTable CarTextTable() {
    return MenuTextTable{
        MenuTextFile::LANGSTRINGS,
        {
            {kMenuCarTextIds[0], "DEMO SALOON"},
            {kMenuCarTextIds[1], "DEMO PICKUP"},
            {kMenuCarTextIds[2], "DEMO RALLY"},
            {kMenuCarTextIds[3], "DEMO PATROL"},
            {kMenuCarTextIds[4], "DEMO RUNNER"},
        },
    };
}

}  // namespace PelvorMenuData
