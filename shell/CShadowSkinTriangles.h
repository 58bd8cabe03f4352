#pragma once
// One index list of the track's shadow skin: positions of triangles' first points in the skin's
// point list, and a counted reference to the skin data the indices refer to (null in lists read
// from a file until the shadow skin takes them over).
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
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

    // The skin's triangles (three consecutive points each) that belong to the stretch of track
    // from the start plane through P0 (normal D0) to the next one through P1 (normal D1): a
    // corner inside it or an edge crossing it, the centre within about 2500 units of P0. Steep
    // and large triangles (walls) are never taken. The list refers to the skin.
    void BuildForSegment(CVeskRC* pkSkin, const CVeskArray<SgPoint3>& kPoints, const SgPoint3& kP0, const SgPoint3& kD0,
                         const SgPoint3& kP1, const SgPoint3& kD1);
    // Moves every index of the source that neither exclusion list holds into this list (from the
    // last to the first), so that the source keeps only what it shares with them. The list refers
    // to the source's skin.
    void TakeNewTriangles(CShadowSkinTriangles* pkSource, const CShadowSkinTriangles* pkExclude1,
                          const CShadowSkinTriangles* pkExclude2);
    bool HasIndex(uint32_t uiIndex) const;

    CVeskArray<uint32_t>& GetIndices() { return m_kIndices; }
    const CVeskArray<uint32_t>& GetIndices() const { return m_kIndices; }
    CVeskRC* GetSkin() const { return m_spSkin.Get(); }
    void SetSkin(CVeskRC* pkSkin) { m_spSkin = pkSkin; }

private:
    CVeskArray<uint32_t> m_kIndices;
    CVeskRCPtr<CVeskRC> m_spSkin;
};
