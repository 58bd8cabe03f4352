#pragma once
// The roots of every framework class. They settle which objects have a virtual destructor and
// which may be copied; all of them allocate through the allocator table.
#include "Libraries/vesksupport2/VeskMem.h"

class CVeskObject : public CVeskHeapObject {};

// Interfaces and helpers that are never shared or copied.
class CVeskObjectNoCopy : public CVeskObject {
public:
    CVeskObjectNoCopy() = default;
    CVeskObjectNoCopy(const CVeskObjectNoCopy&) = delete;
    CVeskObjectNoCopy& operator=(const CVeskObjectNoCopy&) = delete;
};

class CVeskObjectVirtual : public CVeskObject {
public:
    CVeskObjectVirtual() = default;
    CVeskObjectVirtual(const CVeskObjectVirtual&) = default;
    CVeskObjectVirtual& operator=(const CVeskObjectVirtual&) = default;
    virtual ~CVeskObjectVirtual();
};

class CVeskObjectVirtualNoCopy : public CVeskObjectVirtual {
public:
    CVeskObjectVirtualNoCopy() = default;
    CVeskObjectVirtualNoCopy(const CVeskObjectVirtualNoCopy&) = delete;
    CVeskObjectVirtualNoCopy& operator=(const CVeskObjectVirtualNoCopy&) = delete;
    ~CVeskObjectVirtualNoCopy() override;
};
