#pragma once
// The type of skid marks: a pool of at most 20 marks made when the level's objects are created and
// recycled through a free list, the render state they share under the scene node "SkidRoot", and
// the template vertex data every mark starts from.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectSkidMark;
class CVeskSgTextureCache;

// How a wheel's mark looks on the surface it skids over.
struct CVeskSkidMarkSurface {
    bool m_bOwnTexture = false;
    SgPointer<SgTexture> m_spTexture;
    float m_fWidthFactor = 1.0f;
    // 0 blends over the ground, 1 adds nothing of the ground.
    int m_iBlendKind = 0;
};

class CVeskGameObjectSkidMarkType : public CVeskGameObjectType {
public:
    static constexpr int kPoolSize = 20;
    static constexpr int kStripVertices = 128;
    // Pairs that fade in at the start of a mark, and the alpha they reach.
    static constexpr int kFadeInPairs = kStripVertices / 8;
    static constexpr float kMarkAlpha = 0.4333333f;

    CVeskGameObjectSkidMarkType();
    ~CVeskGameObjectSkidMarkType() override;

    // The render state under "SkidRoot" and the template strip.
    void Initialize(const CVeskGameFrameInfo& kInfo) override;
    // Hangs "SkidRoot" into the level's scene and makes the whole pool, every mark free.
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;
    void Update(const CVeskGameFrameInfo& kInfo) override;

    // The last free mark, reset at the point, else a new one; null once the pool is exhausted.
    CVeskGameObjectSkidMark* GetMark(const SgPoint3& kPoint, CVeskGameLevel* pkLevel);
    CVeskGameObjectSkidMark* GetMarkForSurface(const SgPoint3& kPoint, CVeskGameLevel* pkLevel,
                                               const CVeskSkidMarkSurface& kSurface);

    // Called by the marks.
    void AddToFreeList(CVeskGameObjectSkidMark* pkMark);
    void RequestRootUpdate() { m_bRootUpdateNeeded = true; }
    bool IsRootUpdateNeeded() const { return m_bRootUpdateNeeded; }

    SgNode* GetRoot() const { return m_spRoot; }
    SgTriStripData* GetTemplate() const { return m_spTemplate ? m_spTemplate->GetTriStripData() : nullptr; }
    float GetTextureWidth() const { return m_fTextureWidth; }
    int GetFreeCount() const { return static_cast<int>(m_kFree.size()); }
    int GetMarkCount() const { return static_cast<int>(m_kMarks.size()); }
    CVeskGameObjectSkidMark* GetMarkAt(int i) const;

private:
    CVeskGameObjectSkidMark* CreateMark(const SgPoint3& kPoint, CVeskGameLevel* pkLevel);
    CVeskSgTextureCache* GetTextureCache();

    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
    bool m_bRootUpdateNeeded = true;
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgTriStrip> m_spTemplate;
    std::vector<CVeskObjectRef> m_kFree;
    std::vector<CVeskObjectRef> m_kMarks;
    float m_fTextureWidth = 1.0f;
};
