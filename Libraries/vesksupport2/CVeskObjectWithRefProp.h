#pragma once
// Root of the objects that others point at without keeping them alive (game objects): they are
// named through CVeskObjectRef handles, which read null once the object is gone.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRefProp.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskObjectRef;

class CVeskObjectWithRefProp : public CVeskObjectVirtualNoCopy {
public:
    CVeskObjectWithRefProp() = default;
    ~CVeskObjectWithRefProp() override;

    // Stores a new handle to this object in out, making the holder on first use.
    void GetRef(CVeskObjectRef& out);
    // The number of handles (and other outside references to the holder).
    int32_t GetExternalRefCount() const;
    // Destroys an object whatever handles remain; they read null afterwards. Null is accepted.
    static void DestroyDetached(CVeskObjectWithRefProp* object);

private:
    friend class CVeskObjectRefProp;
    CVeskRCPtr<CVeskObjectRefProp> m_spRefProp;
};
