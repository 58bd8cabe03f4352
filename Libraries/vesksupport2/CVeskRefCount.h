#pragma once
// The framework's intrusive reference count, shared by CVeskRC and CVeskRCCopyAble over their
// different bases.
//
// The count reads 0 after construction, n while held n times, and -1 while the deleting destructor
// runs. The -1 matters: a destructor that takes and drops a temporary reference to its own object
// moves the count -1 -> 0 -> -1 and never meets the test for 1 again, so the object is not deleted
// twice.
#include <cstdint>

template <class TBase>
class CVeskRefCount : public TBase {
public:
    void AddRef() { ++m_iRefCount; }
    // A release from 0 or -1 only decrements: nobody held the object, so nobody deletes it.
    void Release() {
        if (m_iRefCount-- == 1) {
            m_iRefCount = -1;
            delete this;
        }
    }
    // For holders that did the decrement themselves and saw it reach zero.
    static void DeleteThis(CVeskRefCount* object) {
        if (!object) return;
        object->m_iRefCount = -1;
        delete object;
    }
    int32_t GetRefCount() const { return m_iRefCount; }

protected:
    CVeskRefCount() = default;
    // A copy is a new object that nobody holds yet; taking over the original's count would keep
    // the copy alive for references that belong to the original.
    CVeskRefCount(const CVeskRefCount&) : TBase() {}
    CVeskRefCount& operator=(const CVeskRefCount&) { return *this; }

private:
    int32_t m_iRefCount = 0;
};
