#pragma once
// Root of every shared framework object: an intrusive reference count (CVeskRefCount) held through
// CVeskRCPtr. Not copyable.
#include "Libraries/vesksupport2/CVeskRefCount.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskRC : public CVeskRefCount<CVeskObjectVirtualNoCopy> {
public:
    CVeskRC() = default;
    CVeskRC(const CVeskRC&) = delete;
    CVeskRC& operator=(const CVeskRC&) = delete;
    ~CVeskRC() override;
};
