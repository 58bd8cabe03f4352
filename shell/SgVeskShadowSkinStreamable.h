#pragma once
// Carries a track's prebuilt shadow-receiver data through scene files: a list of world-space
// points (consecutive triangles of three) and, per part (chunk), two index lists. The shadow skin
// over the track finds it in the scene, detaches it and takes its data over.
//
// Record after the scene-object record: version (100), vertex count and vertices, part count, per
// part the first and the second index list (a count and the indices each), end mark (100).
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CShadowSkinTriangles.h"

class SgVeskShadowSkinStreamable : public SgAVObject {
    SG_DECLARE_RTTI
public:
    static constexpr uint32_t STREAM_VERSION = 100;
    static constexpr uint32_t END_MARK = 100;

    SgVeskShadowSkinStreamable() = default;
    ~SgVeskShadowSkinStreamable() override;

    static SgObject* CreateObject();
    // A version other than 100 fails the load as damaged: the record has no length, so nothing
    // after it could be read in step. Counts the rest of the file cannot hold fail it too.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;

    CVeskArray<SgPoint3>& GetVertices() { return m_kVertices; }
    CVeskArray<CVeskRCPtr<CShadowSkinTriangles>>& GetFirstLists() { return m_kFirstLists; }
    CVeskArray<CVeskRCPtr<CShadowSkinTriangles>>& GetSecondLists() { return m_kSecondLists; }

private:
    void Clear();

    CVeskArray<SgPoint3> m_kVertices;
    CVeskArray<CVeskRCPtr<CShadowSkinTriangles>> m_kFirstLists;
    CVeskArray<CVeskRCPtr<CShadowSkinTriangles>> m_kSecondLists;
};
