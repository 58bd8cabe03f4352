#pragma once
// One named range of a menu scene's time line, from an "Animations" line
// "name=start frame,end frame,duration in 1/100 s", and its position while it plays. The scene's
// frames are thirtieths of a second; a duration stretches or squeezes the range to last exactly
// that long.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuObject.h"

class CVeskMenuNode;
struct CVeskGameFrameInfo;

class CVeskMenuAnimation : public CVeskMenuObject {
public:
    static constexpr float kFrameTime = 0.033333335f;

    // A duration that is not positive counts as not given: a negative one would make the speed
    // negative, and a forward range played backwards never ends.
    CVeskMenuAnimation(const VeskString& kName, int32_t iStartFrame, int32_t iEndFrame, float fDuration);
    ~CVeskMenuAnimation() override;

    // Appends the animation of one "Animations" entry to the node's manager: a missing end frame
    // is the start frame, a missing duration 0.
    static void Parse(CVeskMenuNode* pkNode, const VeskString& kEntry);

    // Moves the time by the frame's step at the animation's speed (twice that with bDoubleSpeed),
    // down for a backward range, and returns it. Passing the end (reaching it exactly is not
    // passing it) finishes the animation: without bLoop the time rests at the end; with it the
    // time goes back by whole ranges until it is inside the range again (a one-frame range goes
    // back to its start).
    float Advance(const CVeskGameFrameInfo& kInfo, bool bLoop, bool bDoubleSpeed);
    // Not finished, at the start time.
    void Reset();

    const VeskString& GetName() const { return m_kName; }
    bool IsForward() const { return m_bForward; }
    bool IsFinished() const { return m_bFinished; }
    int32_t GetStartFrame() const { return m_iStartFrame; }
    int32_t GetEndFrame() const { return m_iEndFrame; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDuration() const { return m_fDuration; }
    float GetTime() const { return m_fTime; }
    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }

private:
    void WrapIntoRange();

    VeskString m_kName;
    bool m_bForward;
    bool m_bFinished = false;
    int32_t m_iStartFrame;
    int32_t m_iEndFrame;
    float m_fSpeed = 1.0f;
    float m_fDuration;
    float m_fTime = 0.0f;
    float m_fStartTime;
    float m_fEndTime;
};
