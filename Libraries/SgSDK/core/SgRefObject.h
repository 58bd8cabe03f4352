#pragma once
// Root of every engine object: an intrusive reference count and the process-wide count of live
// engine objects. Unlike the framework's count, no marker is written while the object dies: the
// release that brings the count to zero deletes the object, and a release below zero wraps.
#include "Libraries/vesksupport2/VeskMem.h"

class SgRefObject : public CVeskHeapObject {
public:
    virtual ~SgRefObject();

    SgRefObject(const SgRefObject&) = delete;
    SgRefObject& operator=(const SgRefObject&) = delete;

    void AddRef() { ++m_uiRefCount; }
    void Release() {
        if (--m_uiRefCount == 0) delete this;
    }
    unsigned int GetRefCount() const { return m_uiRefCount; }

    static unsigned int GetLiveObjectCount();

protected:
    SgRefObject();

private:
    unsigned int m_uiRefCount = 0;
};
