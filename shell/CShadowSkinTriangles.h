#pragma once
// One index list of the track's shadow skin: positions of triangles' first points in the skin's
// point list, and a counted reference to the skin data the indices refer to (null in lists read
// from a file until the shadow skin takes them over).
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class SgStream;

class CShadowSkinTriangles : public CVeskRC {
public:
    CShadowSkinTriangles() = default;
    ~CShadowSkinTriangles() override;

    // A 32-bit count, then that many 32-bit indices replacing the list's contents. A count the
    // rest of the file cannot hold fails the load as damaged and leaves the list empty.
    bool LoadIndices(SgStream& kStream);
    // The same layout.
    void SaveIndices(SgStream& kStream) const;

    CVeskArray<uint32_t>& GetIndices() { return m_kIndices; }
    const CVeskArray<uint32_t>& GetIndices() const { return m_kIndices; }
    CVeskRC* GetSkin() const { return m_spSkin.Get(); }
    void SetSkin(CVeskRC* pkSkin) { m_spSkin = pkSkin; }

private:
    CVeskArray<uint32_t> m_kIndices;
    CVeskRCPtr<CVeskRC> m_spSkin;
};
