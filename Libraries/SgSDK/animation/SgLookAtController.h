#pragma once
// Turns its target on every update, whatever the time, so that one of its local axes lies on the
// line to another object: without flip the axis points away from the object, with flip towards
// it. Only the target's local rotation is written, made so that the world rotation comes out
// right under the parent's.
//
// Record: the time controller's record, then the link id of the look-at SgAVObject.
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgAVObject;

class SgLookAtController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    // Its flags in the base flags word.
    static constexpr unsigned short FLIP_MASK = 0x0010;
    static constexpr unsigned short AXIS_MASK = 0x0060;
    static constexpr unsigned short AXIS_POS = 5;

    // Which local axis lies on the line to the object.
    enum Axis : unsigned short { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

    // No flip, the X axis; the scaled time is never computed.
    SgLookAtController();
    ~SgLookAtController() override;

    static SgObject* CreateObject();

    // The look-at object is copied; ProcessClone moves it to its clone when one was made.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The link must name an SgAVObject; another class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    // The look-at object is written with the controller; it is not held, so the search for held
    // objects passes it by.
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The base, the flip and the axis, then both look-at objects absent or equal by IsEqual. A
    // look-at object that holds the controller itself (an ancestor of its target) is compared once.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    void ProcessClone() override;

    // Needs a look-at object, an SgAVObject target and an active controller.
    void Update(float fTime) override;
    bool ChangesTransform() const override { return true; }
    bool IsTargetTypeValid() const override;

    // A plain pointer: the scene keeps the object alive.
    SgAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(SgAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    void SetFlip(bool bFlip) { SetFlagBit(bFlip, FLIP_MASK); }
    Axis GetAxis() const { return static_cast<Axis>((m_usFlags & AXIS_MASK) >> AXIS_POS); }
    void SetAxis(Axis eAxis) {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~AXIS_MASK) | ((eAxis << AXIS_POS) & AXIS_MASK));
    }

    // The load's check of plain pointers: false when a loaded look-at controller looks at an
    // object that nothing holds, which the end of the load would free.
    static bool PlainLinksAreHeld(const SgObject* pkObject, const SgStream& kHeld);

private:
    SgAVObject* m_pkLookAt = nullptr;
    // Set while IsEqual runs, so that a comparison that comes back to this controller through
    // the look-at object ends.
    mutable bool m_bComparing = false;
};
