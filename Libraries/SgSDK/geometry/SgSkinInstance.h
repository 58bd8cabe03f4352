#pragma once
// Binds shared skin data to the bone objects of one scene: a root parent and one scene object per
// bone. A skinned geometry object holds one; the renderer asks it to deform the model vertices by
// the bones' current world transforms, and the geometry's bound follows the bones.
//
// The root parent and the bones are plain pointers: they must outlive the instance.
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"

class SgAVObject;

class SgSkinInstance : public SgObject {
    SG_DECLARE_RTTI
public:
    // One bone object per bone of the skin data, copied from the array (null entries allowed;
    // such bones move nothing).
    SgSkinInstance(SgSkinData* pkSkinData, SgAVObject* pkRootParent, SgAVObject* const* ppkBones);
    // Frees the bone array and releases the skin data.
    ~SgSkinInstance() override;

    static SgObject* CreateObject();

    // The instance itself when this cloning run copied neither the root parent nor a bone;
    // otherwise a new instance on the same skin data bound to the copies that exist.
    SgObject* CreateClone() override;
    // Record: the link ids of the skin data and the root parent, the bone count and the bones'
    // link ids. An instance whose bones do not match its skin data's is refused.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    // The loader's held-link check (SgStream::SetHeldLinkCheck): a loaded instance whose root
    // parent or a bone nothing in the file holds would keep pointers to freed objects.
    static bool PlainLinksAreHeld(const SgObject* pkObject, const SgStream& kHeld);
    void SaveBinary(SgStream& kStream) override;
    // Same class and equal skin data; the bone objects are not compared.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Writes the skinned position of each of the uiVertices vertices, and with both normal
    // pointers the skinned unit normal, uiStride bytes apart. Weights that name a vertex at or
    // beyond uiVertices are skipped. False, writing nothing, without skin data or output, or for
    // a stride below 12 bytes or not a multiple of 4.
    bool Deform(const SgPoint3* pkModelVertices, const SgPoint3* pkModelNormals, unsigned int uiVertices,
                SgPoint3* pkVertices, SgPoint3* pkNormals, unsigned int uiStride) const;
    // The bound of the skinned geometry in its model space, from the bones' bounds; false (and the
    // bound untouched) without skin data or bones.
    bool UpdateModelBound(SgBound& kBound) const;

    SgSkinData* GetSkinData() const { return m_spSkinData; }
    SgAVObject* GetRootParent() const { return m_pkRootParent; }
    unsigned int GetBoneCount() const { return m_uiBones; }
    SgAVObject* GetBone(unsigned int uiBone) const { return uiBone < m_uiBones ? m_ppkBones[uiBone] : nullptr; }

private:
    SgSkinInstance() = default;
    void SetBones(unsigned int uiBones, SgAVObject* const* ppkBones);
    // The skin space: the skin transform after the inverse of the root parent's world transform.
    SgTransform GetSkinSpace() const;

    SgPointer<SgSkinData> m_spSkinData;
    SgAVObject* m_pkRootParent = nullptr;
    SgAVObject** m_ppkBones = nullptr;
    unsigned int m_uiBones = 0;
};
