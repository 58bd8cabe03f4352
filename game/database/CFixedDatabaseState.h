#pragma once
// Process-wide state of the fixed database: the type name that each property kind reports. Key
// binding tells the foreign keys apart by comparing these texts, so every property of a kind
// shares the one string.
#include "Libraries/vesksupport2/VeskString.h"

struct CFixedDatabaseState {
    VeskString m_kPropertyTypeName{"CFixedProperty"};
    VeskString m_kIntTypeName{"CFixedPropInt"};
    VeskString m_kStringTypeName{"CFixedPropString"};
    VeskString m_kIntListTypeName{"CFixedPropIntList"};
    VeskString m_kFKTypeName{"CFixedPropFK"};
    VeskString m_kFKListTypeName{"CFixedPropFKList"};
    // The value of a string property whose key was missing.
    VeskString m_kNoValue{"<no value>"};

    static CFixedDatabaseState& Get();
    static void ResetForTests();
};
