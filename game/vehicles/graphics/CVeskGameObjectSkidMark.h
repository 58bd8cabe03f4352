#pragma once
// One tyre track: a triangle strip of up to 128 vertices that grows a cross-section at a time
// behind a skidding wheel, then fades out and returns to its type's pool.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "game/objects/CVeskCountdown.h"
#include "game/objects/CVeskGameObject.h"

class CVeskGameObjectSkidMarkType;
class CWheelInfo;
struct CVeskSkidMarkSurface;

class CVeskGameObjectSkidMark : public CVeskGameObject {
public:
    // Seconds between committed cross-sections of a straight track.
    static constexpr float kCommitInterval = 0.025f;
    // A mark without a segment for longer than this starts fading by itself.
    static constexpr float kSelfFadeDelay = 0.1f;
    static constexpr float kDefaultFadeTime = 15.0f;
    // Texels the texture coordinate may reach before the texture runs backwards.
    static constexpr float kTextureLimit = 2048.0f;

    CVeskGameObjectSkidMark(const VeskString& kName, CVeskGameObjectSkidMarkType* pkType);
    ~CVeskGameObjectSkidMark() override;

    // Fading and the fade that starts by itself.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Draws the strip with every culling plane off (a mark is long and thin, its bound says little)
    // and keeps the engine from drawing the node again.
    bool IsInViewRange(SgAVObject* pkObject, SgCamera* pkCamera) override;

    // Appends a cross-section at the wheel, or moves the one not yet committed; false when the mark
    // is full or free.
    bool AddSegment(CWheelInfo* pkWheel, float fTime);
    // Closes the track and starts the fade (15 s for a negative time); a mark without vertices is
    // released.
    void End(float fFadeTime);
    // Inactive and back on the free list.
    void Release();
    // Used again from the free list.
    void Reset(const SgPoint3& kPoint);
    void ApplySurface(const CVeskSkidMarkSurface& kSurface);
    void SetTireSize(float fWidth, float fRadius) {
        m_fTireWidth = fWidth;
        m_fTireRadius = fRadius;
    }

    SgNode* GetMarkNode() const { return m_spNode; }
    SgTriStrip* GetStrip() const { return m_spStrip; }
    int GetVertexCount() const { return m_iVertexCount; }
    int GetDrawnCount() const { return m_iDrawnCount; }
    bool IsFree() const { return m_bFree; }
    void SetFree(bool bFree) { m_bFree = bFree; }
    bool IsFading() const { return m_fFadeTime >= 0.0f; }
    bool IsVisible() const { return m_bVisible; }
    float GetFadeAlpha() const { return m_fFadeAlpha; }
    float GetFadeTime() const { return m_fFadeTime; }
    float GetTextureDirection() const { return m_fTextureDirection; }
    float GetTextureWidth() const { return m_fTextureWidth; }
    float GetWidthFactor() const { return m_fWidthFactor; }
    float GetFirstSegmentTime() const { return m_fFirstSegmentTime; }

private:
    CVeskGameObjectSkidMarkType* SkidType() const;
    SgTriStripData* Data() const { return m_spStrip ? m_spStrip->GetTriStripData() : nullptr; }
    void SetDrawnCount(int iCount);
    void MarkChanged();
    // The two vertices after the drawn range stop the track with alpha 0.
    void CloseTrack();

    SgPointer<SgTriStrip> m_spStrip;
    SgPointer<SgNode> m_spNode;
    int m_iVertexCount = 0;
    // The strip draws nothing below three vertices, so the count is kept here as well.
    int m_iDrawnCount = 0;
    float m_fFadeTime = -1.0f;
    float m_fFadeEnd = -1.0f;
    float m_fFadeAlpha = 1.0f;
    bool m_bVisible = true;
    CVeskCountdown m_kCountdown{kCommitInterval};
    float m_fLastSegmentTime = -1.0f;
    float m_fFirstSegmentTime = -1.0f;
    bool m_bFree = false;
    SgPoint3 m_kLastPoint{0, 0, 0};
    float m_fTireWidth = 3.0f;
    float m_fTireRadius = 4.0f;
    float m_fWidthFactor = 1.0f;
    float m_fTextureWidth = 1.0f;
    float m_fTextureDirection = 1.0f;
};
