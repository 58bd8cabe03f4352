#pragma once
// A shared framework object that may also be copied. The count follows the rules of CVeskRC.
#include <cstdint>

#include "Libraries/vesksupport2/VeskObject.h"

class CVeskRCCopyAble : public CVeskObjectVirtual {
public:
    CVeskRCCopyAble() = default;
    // A copy is a new object that nobody holds yet; taking over the original's count would keep
    // the copy alive for references that belong to the original.
    CVeskRCCopyAble(const CVeskRCCopyAble&) : CVeskObjectVirtual() {}
    CVeskRCCopyAble& operator=(const CVeskRCCopyAble&) { return *this; }
    ~CVeskRCCopyAble() override;

    void AddRef() { ++m_iRefCount; }
    void Release() {
        if (m_iRefCount-- == 1) {
            m_iRefCount = -1;
            delete this;
        }
    }
    static void DeleteThis(CVeskRCCopyAble* object) {
        if (!object) return;
        object->m_iRefCount = -1;
        delete object;
    }
    int32_t GetRefCount() const { return m_iRefCount; }

private:
    int32_t m_iRefCount = 0;
};
