#pragma once
// Owning pointer to an engine object: holds one reference of its pointee for as long as it points
// at it. T is SgRefObject or a class derived from it; a null pointer is allowed everywhere.
#include <utility>

template <class T>
class SgPointer {
public:
    SgPointer() = default;
    SgPointer(T* pkObject) : m_pkObject(pkObject) {
        if (m_pkObject) m_pkObject->AddRef();
    }
    SgPointer(const SgPointer& kOther) : SgPointer(kOther.m_pkObject) {}
    template <class U>
    SgPointer(const SgPointer<U>& kOther) : SgPointer(kOther.Get()) {}
    SgPointer(SgPointer&& kOther) noexcept : m_pkObject(std::exchange(kOther.m_pkObject, nullptr)) {}
    ~SgPointer() {
        if (m_pkObject) m_pkObject->Release();
    }

    // The new pointee gets its reference before the old one loses its own, so assigning the
    // object already held, or one that only the old pointee keeps alive, is safe.
    SgPointer& operator=(T* pkObject) {
        if (pkObject) pkObject->AddRef();
        T* pkOld = m_pkObject;
        m_pkObject = pkObject;
        if (pkOld) pkOld->Release();
        return *this;
    }
    SgPointer& operator=(const SgPointer& kOther) { return *this = kOther.m_pkObject; }
    template <class U>
    SgPointer& operator=(const SgPointer<U>& kOther) {
        return *this = kOther.Get();
    }
    SgPointer& operator=(SgPointer&& kOther) noexcept {
        if (this != &kOther) {
            T* pkOld = m_pkObject;
            m_pkObject = std::exchange(kOther.m_pkObject, nullptr);
            if (pkOld) pkOld->Release();
        }
        return *this;
    }

    T* Get() const { return m_pkObject; }
    operator T*() const { return m_pkObject; }
    T* operator->() const { return m_pkObject; }
    T& operator*() const { return *m_pkObject; }

private:
    T* m_pkObject = nullptr;
};
