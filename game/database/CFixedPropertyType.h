#pragma once
// The factory of one property kind. The kinds hold no state: a record makes one on the stack for
// each property it adds.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CFixedProperty.h"

class CFixedPropertyType : public CVeskObjectNoCopy {
public:
    CFixedPropertyType() = default;
    virtual ~CFixedPropertyType() = default;
    // A new property of the kind with that name, held by out.
    virtual void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const = 0;
};
