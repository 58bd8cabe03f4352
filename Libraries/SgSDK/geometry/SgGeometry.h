#pragma once
// The scene object that draws model data: a reference to shared model data, the property and
// effect states the update passes gave it, and world-space copies of its vertices and normals made
// on demand and refreshed lazily. Each drawable kind runs the shared draw steps (PrepareDraw) in
// its OnVisible and then calls its own renderer operation.
//
// Objects that see equal lights and effects share one effect state: the effects update replaces
// an equal incoming state by the one the previous geometry stored.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"

class SgRenderer;

class SgGeometry : public SgAVObject {
    SG_DECLARE_RTTI
public:
    ~SgGeometry() override;

    // Record of every geometry kind: the scene-object record, then the link ids of the model
    // data and of the skin instance (-1 for none). A geometry without model data is refused.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // SgAVObject equality, both or neither skinned with equal skin instances, and equal model data.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Gives the clone of a skinned object the skin instance's clone: the one this cloning run has
    // already made, else a new one (shared when none of its bones was copied).
    void ProcessClone() override;

    // Moves the shared model data in place (every user of the data moves with it) and recomputes
    // its bound. With bInParentSpace the matrix and translation are given in the parent's space.
    void ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace) override;
    void CreateWorldVertices() override;
    void UpdateWorldVertices() override;
    void DestroyWorldVertices() override;
    void CreateWorldNormals() override;
    void UpdateWorldNormals() override;
    void DestroyWorldNormals() override;
    // A skinned object moves with its bones, which may sit anywhere in the scene: it is always
    // updated selectively and never rigid.
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    // Stores the incoming state, with copies of it only when the object has properties of its own.
    void UpdatePropertiesDownward(SgPropertyState* pkParentState) override;
    void UpdateEffectsDownward(SgDynamicEffectState* pkParentState) override;
    SgPropertyState* GetPropertyState() const override { return m_spPropertyState; }
    SgDynamicEffectState* GetEffectState() const override { return m_spEffectState; }
    // The model bound carried by the world transform; a skinned object first takes the model
    // bound from its bones (into the shared model data).
    void UpdateWorldBound() override;
    // The scene object's world data; the world caches become dirty.
    void UpdateWorldData() override;
    // The fade slot of the stored property state; null without a state.
    SgFadeProperty* GetFadeProperty() const override;

    SgPoint3* GetVertices() const { return m_spModelData ? m_spModelData->GetVertices() : nullptr; }
    SgPoint3* GetNormals() const { return m_spModelData ? m_spModelData->GetNormals() : nullptr; }
    SgColorA* GetColors() const { return m_spModelData ? m_spModelData->GetColors() : nullptr; }
    SgPoint2* GetTextures() const { return m_spModelData ? m_spModelData->GetTextures() : nullptr; }
    // Null is ignored. World caches that exist follow a change of vertex count and are refreshed.
    virtual void SetModelData(SgGeometryData* pkData);
    // The class of model data this kind draws; a file linking data of another class is damaged.
    virtual const SgRuntimeType* GetModelDataType() const { return &SgGeometryData::ms_RTTI; }
    SgGeometryData* GetModelData() const { return m_spModelData; }
    virtual void CalculateNormals();

    // Null unless skinned.
    SgSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(SgSkinInstance* pkSkinInstance) { m_spSkinInstance = pkSkinInstance; }

    const SgPoint3* GetWorldVertices() const { return m_pkWorldVertex; }
    const SgPoint3* GetWorldNormals() const { return m_pkWorldNormal; }

    // Releases the effect state that equal states are replaced by; each effects update begins and
    // ends with it.
    static void ClearSharedEffectState();

protected:
    // Takes a reference to the data.
    explicit SgGeometry(SgGeometryData* pkData);
    // No data: for create functions and cloning.
    SgGeometry();

    // Member copy for the kinds' CreateClone: the clone shares the model data, and gets the
    // scene-object members as SgAVObject copies them.
    void CopyMembers(SgGeometry* pkClone);

    // The draw steps shared by the kinds: writes the object's fade value into its fade property,
    // makes the (possibly faded) render state and the effect state the renderer's current ones,
    // offers the object to the renderer's accumulator, runs the deferred controller updates and
    // hands the renderer the plane mask. Returns the renderer to draw with; null when there is
    // none or the accumulator took the object.
    SgRenderer* PrepareDraw(SgCamera* pkCamera);

private:
    void ReleaseWorldCaches();

    SgPointer<SgPropertyState> m_spPropertyState;
    SgPointer<SgDynamicEffectState> m_spEffectState;
    SgPointer<SgGeometryData> m_spModelData;
    SgPointer<SgSkinInstance> m_spSkinInstance;
    SgPoint3* m_pkWorldVertex = nullptr;
    SgPoint3* m_pkWorldNormal = nullptr;
    unsigned short m_usWorldVertexCount = 0;
    unsigned short m_usWorldNormalCount = 0;
    bool m_bWorldVerticesDirty = false;
    bool m_bWorldNormalsDirty = false;
};
