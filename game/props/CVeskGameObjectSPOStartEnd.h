#pragma once
// A physical object (a gate, a barrier) that a motion controller of the physics kit moves or turns
// between its start pose and an end pose on events: "MOVETOEND" and "MOVETOSTART" (exact case) send
// it for good, any other word sends it to its end, from where it comes back by itself after its
// reset time. Registered as "SPOStartEnd".
#include <cstdint>

#include "game/objects/CVeskGameObjectWithPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "platform/physkit/PkMotionController.h"
#include "platform/physkit/PkPose.h"

class CVeskGameObjectSPOStartEnd : public CVeskGameObjectWithPhysics {
public:
    enum Mode { MODE_TRANSLATE = 0, MODE_ROTATE = 1 };
    enum End { END_START = 0, END_END = 1 };

    CVeskGameObjectSPOStartEnd(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectSPOStartEnd() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Listeners get nothing.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;

    // Takes the start pose from the body, makes the motion controller and the constraint that
    // keeps the body turning only or moving only, and sends the body to its start.
    void SetUpMotion();
    void MoveTo(int iEnd);

    int GetCurrentEnd() const { return m_iCurrentEnd; }
    int GetWantedEnd() const { return m_iWantedEnd; }
    const PkPose& GetStartPose() const { return m_kStart; }
    const PkPose& GetEndPose() const { return m_kEnd; }

    PkMotionSettings m_kMotion;
    int m_iMode = MODE_TRANSLATE;
    // Game units, or degrees about the axes when turning.
    float m_afOffset[3] = {0.0f, 0.0f, 0.0f};
    float m_fResetTime = 0.0f;
    bool m_bRespawn = false;

private:
    PkMotionController* m_pkController = nullptr;
    // Kit units.
    PkPose m_kStart;
    PkPose m_kEnd;
    int m_iWantedEnd = END_START;
    int m_iCurrentEnd = END_END;
    float m_fLastEventTime = 0.0f;
    bool m_bAutomaticReturn = true;
};

class CVeskGameObjectSPOStartEndType : public CVeskGameObjectWithPhysicsType {
public:
    CVeskGameObjectSPOStartEndType();
    ~CVeskGameObjectSPOStartEndType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
