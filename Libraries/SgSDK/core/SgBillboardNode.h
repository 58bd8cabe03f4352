#pragma once
// A node that turns toward the camera each time it is drawn (sprites, signs, glows, trees). Its
// orientation depends on the camera, so it is computed while culling, after which the children
// are brought up to date with the node's new world rotation. The mode ("m_eMode", main flag bits
// 10-12) chooses how it turns.
//
// A billboard far from the camera keeps its orientation while the same camera sees it under
// nearly the same view direction, which spares the children's update.
#include "Libraries/SgSDK/core/SgNode.h"

class SgBillboardNode : public SgNode {
    SG_DECLARE_RTTI
public:
    enum FaceMode : unsigned int {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4,
    };
    static constexpr unsigned short MODE_MASK = 0x1C00;
    static constexpr unsigned int MODE_POS = 10;
    // Beyond this distance the orientation is kept while the view value changes by no more than
    // the tolerance.
    static constexpr float CACHE_DISTANCE_SQR = 750.0f * 750.0f;
    static constexpr float CACHE_TOLERANCE = 0.01f;
    static constexpr float NO_VIEW_VALUE = -999.0f;

    // Mode ROTATE_ABOUT_UP.
    SgBillboardNode();
    ~SgBillboardNode() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the node record. Older files had a two-bit mode field: their higher flag bits move
    // up by one.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The node passes, then the bound made to hold the children in every orientation.
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    // Centres the bound on the node's position, grown so that it holds what it held in any turn.
    void UpdateWorldBound() override;
    // Turns to the camera, then culls the children.
    void OnVisible(SgCamera* pkCamera) override;

    // Sets the world rotation for the camera and updates the children; nothing when the cached
    // orientation still serves.
    void RotateToCamera(SgCamera* pkCamera);

    FaceMode GetMode() const { return static_cast<FaceMode>((GetFlags() & MODE_MASK) >> MODE_POS); }
    void SetMode(FaceMode eMode) {
        SetFlags(static_cast<unsigned short>((GetFlags() & ~MODE_MASK) | ((eMode << MODE_POS) & MODE_MASK)));
    }

private:
    // The world rotation becomes the composed one turned by the matrix (in model space).
    void TurnWorldRotation(const SgMatrix3& kTurn);

    float m_fUpdateTime = 0.0f;
    bool m_bUpdateControllers = true;
    float m_fCachedViewValue = NO_VIEW_VALUE;
    // Compared only, never followed: holds no reference.
    const SgCamera* m_pkCachedCamera = nullptr;
};
