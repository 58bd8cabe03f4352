#pragma once
// Base of every DirectDraw and Direct3D object of the layer: a reference count that starts at one
// and deletes the object when the last reference goes, as COM objects do.
#include <cstdint>

class D3D7Unknown {
public:
    D3D7Unknown() = default;
    D3D7Unknown(const D3D7Unknown&) = delete;
    D3D7Unknown& operator=(const D3D7Unknown&) = delete;

    virtual uint32_t AddRef();
    // Returns the remaining count; the object is gone when it returns 0.
    virtual uint32_t Release();
    uint32_t GetRefCount() const { return m_uiRefCount; }

protected:
    virtual ~D3D7Unknown() = default;

private:
    uint32_t m_uiRefCount = 1;
};

// Releases a held interface and clears the pointer.
template <class T>
void D3D7SafeRelease(T*& rpkObject) {
    if (rpkObject) {
        rpkObject->Release();
        rpkObject = nullptr;
    }
}
