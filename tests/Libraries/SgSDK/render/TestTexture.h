#pragma once
// A concrete texture for tests: the named-object record and a fixed size, registered with the
// loader as "TestTexture".
#include "Libraries/SgSDK/render/SgTexture.h"

class TestTexture : public SgTexture {
    SG_DECLARE_RTTI
public:
    explicit TestTexture(const char* pcName = nullptr) { SetName(pcName); }

    static SgObject* CreateObject() { return new TestTexture; }
    static void RegisterLoader();
    unsigned int GetWidth() const override { return 16; }
    unsigned int GetHeight() const override { return 8; }
};
