#pragma once
// A concrete named object for tests: the named-object record and nothing more, registered with the
// loader as "TestNamedObject".
#include "Libraries/SgSDK/core/SgObjectNET.h"

class TestNamedObject : public SgObjectNET {
    SG_DECLARE_RTTI
public:
    explicit TestNamedObject(const char* pcName = nullptr) { SetName(pcName); }

    static SgObject* CreateObject() { return new TestNamedObject; }
    static void RegisterLoader();
    SgObject* CreateClone() override;
};
