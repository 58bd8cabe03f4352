#pragma once
// Abstract base of the engine's animation controllers. A controller animates one target named
// object, which owns its controllers as a chain; the base gives the timing model (frequency,
// phase, key range, cycle types, application time against initialisation time), the chain and
// target management and the scene-file record.
#include <cfloat>

#include "Libraries/SgSDK/core/SgAnimRange.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class SgObjectNET;

class SgTimeController : public SgObject {
    SG_DECLARE_RTTI
public:
    // Bit 0 of the flags: how the time runs.
    enum AnimType : unsigned short {
        APP_TIME = 0,  // follows the application clock
        APP_INIT = 1,  // starts at the phase when the controller starts
    };
    // Bits 1-2 of the flags: what happens outside the key range.
    enum CycleType : unsigned short {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2,
    };
    static constexpr unsigned short ANIMTYPE_MASK = 0x0001;
    static constexpr unsigned short CYCLETYPE_MASK = 0x0006;
    static constexpr unsigned short CYCLETYPE_POS = 1;
    static constexpr unsigned short ACTIVE_MASK = 0x0008;

    ~SgTimeController() override;

    // Record: next link id, flags (u16), frequency, phase, low and high key times (f32), target
    // link id.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    // A target is held by nobody but its own controller chain; a damaged file can name a target
    // that does not hold the controller, which would leave it pointing at an object freed once
    // the load ends. Such a controller loses its target.
    bool PostLinkObject() override;
    // For the link passes of the records that hold a chain (an object's first controller, a
    // controller's next): takes the next queued link. A controller belongs to exactly one chain:
    // one that an earlier link of the file put into a chain already gives null, and the file is
    // damaged.
    static SgTimeController* LinkChainLink(SgStream& kStream);
    // The loader's check once linking ends (kHeld names what the loaded tree holds): false for a
    // controller whose target the tree does not hold, which the end of the load would free.
    static bool TargetIsHeld(const SgObject* pkObject, const SgStream& kHeld);
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Passes the pass on down the chain.
    void ProcessClone() override;

    // Sets active and restarts the time accumulation; an APP_INIT controller takes the time as its
    // start time.
    virtual void Start(float fTime);
    // Clears active and restarts the time accumulation; returns whether the controller is APP_INIT.
    virtual bool Stop();
    // Returns at once without a target, when inactive, or for the time of the last update;
    // otherwise applies the keys at the scaled time to the target.
    virtual void Update(float fTime) = 0;
    // Moves the controller from its old target's chain to the head of the new one's.
    virtual void SetTarget(SgObjectNET* pkTarget);
    virtual bool ChangesTransform() const;
    virtual float ComputeScaledTime(float fTime);
    // Work that controllers defer to draw time.
    virtual void ApplyDeferredUpdate();
    // A new controller for a time range of an animation sequence; null in the base.
    virtual SgTimeController* CreateRangeCopy(const SgAnimRange& kRange);
    // Makes the keys cover the range's begin and end; nothing in the base.
    virtual void AddRangeKeys(const SgAnimRange& kRange);
    // True when the target exists and is of the class the controller animates.
    virtual bool IsTargetTypeValid() const = 0;

    // Starts every controller of the object, with the start time left for the first computation.
    static void StartSubtree(SgObjectNET* pkObject);
    // Gives a controller made for a time range the timing of this one.
    void CopyTimingForRange(SgTimeController* pkNew, const SgAnimRange& kRange) const;

    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    void SetFlagBit(bool bValue, unsigned short usMask) {
        m_usFlags = static_cast<unsigned short>(bValue ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }
    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType eType) {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~ANIMTYPE_MASK) | (eType & ANIMTYPE_MASK));
    }
    CycleType GetCycleType() const { return static_cast<CycleType>((m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS); }
    void SetCycleType(CycleType eType) {
        m_usFlags =
            static_cast<unsigned short>((m_usFlags & ~CYCLETYPE_MASK) | ((eType << CYCLETYPE_POS) & CYCLETYPE_MASK));
    }
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive) { SetFlagBit(bActive, ACTIVE_MASK); }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency) { m_fFrequency = fFrequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float fPhase) { m_fPhase = fPhase; }
    float GetLoKeyTime() const { return m_fLoKeyTime; }
    void SetLoKeyTime(float fTime) { m_fLoKeyTime = fTime; }
    float GetHiKeyTime() const { return m_fHiKeyTime; }
    void SetHiKeyTime(float fTime) { m_fHiKeyTime = fTime; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetScaledTime() const { return m_fScaledTime; }
    // For an object that computes the scaled time for the controller (compute flag clear).
    void SetScaledTime(float fTime) { m_fScaledTime = fTime; }
    bool GetComputeScaledTime() const { return m_bComputeScaledTime; }
    void SetComputeScaledTime(bool bCompute) { m_bComputeScaledTime = bCompute; }

    SgObjectNET* GetTarget() const { return m_pTarget; }
    SgTimeController* GetNext() const { return m_spNext; }
    void SetNext(SgTimeController* pkNext) { m_spNext = pkNext; }
    // Releases a chain link by link, so that a long chain does not recurse through destructors.
    static void ReleaseChain(SgPointer<SgTimeController>& rspHead);

    // Forgets the scaled-time memo that all controllers share.
    static void ResetForTests();

protected:
    SgTimeController() = default;
    // Registers the pair, copies the flags and the timing, maps the target through the clone map
    // and clones the rest of the chain.
    void CopyMembers(SgTimeController* pkClone);

    unsigned short m_usFlags = ACTIVE_MASK | (CLAMP << CYCLETYPE_POS);
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fLoKeyTime = FLT_MAX;
    float m_fHiKeyTime = -FLT_MAX;
    float m_fStartTime = -FLT_MAX;
    float m_fLastTime = -FLT_MAX;
    float m_fAccumulatedTime = 0.0f;
    float m_fScaledTime = -FLT_MAX;
    bool m_bComputeScaledTime = true;
    SgObjectNET* m_pTarget = nullptr;
    SgPointer<SgTimeController> m_spNext;

private:
    // Set by the link pass that puts the loaded controller into its chain.
    bool m_bLinkedIntoChain = false;
};
