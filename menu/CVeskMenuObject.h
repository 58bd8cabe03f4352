#pragma once
// The reference-counted root of the menu framework's small objects: properties, events,
// animations and their references, control fields, the text generator. Each answers its class
// record; the records are constants naming their base's record, so type tests need no registry.
#include "Libraries/SgSDK/core/SgRuntimeType.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskMenuObject : public CVeskRC {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuObject() = default;
    ~CVeskMenuObject() override;

    // Kinds without a record of their own answer this class's record.
    virtual const SgRuntimeType* GetRuntimeType() const { return &ms_RTTI; }
    bool IsKindOf(const SgRuntimeType* pkType) const { return GetRuntimeType()->IsKindOf(pkType); }
};
