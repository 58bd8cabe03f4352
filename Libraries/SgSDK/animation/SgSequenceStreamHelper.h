#pragma once
// Root object of old-style sequence files: its name is the sequence's name, its extra data the
// text keys (first, when present) and the animated objects' names, its controllers the keyframe
// controllers in the order of those names. It adds nothing to the named object.
#include "Libraries/SgSDK/core/SgObjectNET.h"

class SgSequenceStreamHelper : public SgObjectNET {
    SG_DECLARE_RTTI
public:
    SgSequenceStreamHelper() = default;
    ~SgSequenceStreamHelper() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
};
