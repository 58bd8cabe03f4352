#pragma once
// Flip-book animation: cycles the texture of one map slot of a texturing property through a row
// of textures, each shown for the same time. The row starts at the start time and its last
// texture holds to the end of the key range.
//
// Record: the time controller's record, the affected map slot (u32), the start time and the time
// per texture (f32), the texture count (u32) and that many texture link ids.
#include <cfloat>

#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/render/SgTexture.h"

class SgFlipController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    static constexpr float DEFAULT_TIME_PER_TEXTURE = 0.033333335f;

    // The base map, no textures, starting at +FLT_MAX, a thirtieth of a second per texture.
    SgFlipController();
    ~SgFlipController() override;

    static SgObject* CreateObject();

    // Shares the textures, in order; the clone starts its keys at the start time.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The textures are linked whether or not the controller has a target; a link to another
    // class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The textures themselves are not compared.
    bool IsEqual(const SgObject* pkObject) const override;

    // After the time gate, picks the texture for the scaled time and gives it to the target's map
    // in the affected slot; nothing without textures, a texturing property or a map there.
    void Update(float fTime) override;
    bool IsTargetTypeValid() const override;

    // Duration = count x time per texture, high key time = start + duration; a current index at
    // or past the count starts over at 0.
    void UpdateTiming();

    unsigned int GetTextureCount() const { return m_kTextures.GetSize(); }
    SgTexture* GetTextureAt(unsigned int uiIndex) const { return m_kTextures.GetAt(uiIndex); }
    // Appends a texture and updates the timing.
    void AttachTexture(SgTexture* pkTexture);
    unsigned int GetCurrentIndex() const { return m_uiIndex; }
    unsigned int GetAffectedMap() const { return m_uiAffectedMap; }
    void SetAffectedMap(unsigned int uiSlot) { m_uiAffectedMap = uiSlot; }
    // The start time is also the low key time; the timing follows.
    float GetFlipStartTime() const { return m_fFlipStartTime; }
    void SetFlipStartTime(float fTime);
    float GetTimePerTexture() const { return m_fTimePerTexture; }
    void SetTimePerTexture(float fTime);
    float GetDuration() const { return m_fDuration; }

private:
    SgTArray<SgPointer<SgTexture>> m_kTextures{1, 1};
    unsigned int m_uiIndex = 0;
    unsigned int m_uiAffectedMap = 0;
    float m_fFlipStartTime = FLT_MAX;
    float m_fDuration = 0.0f;
    float m_fTimePerTexture = DEFAULT_TIME_PER_TEXTURE;
};
