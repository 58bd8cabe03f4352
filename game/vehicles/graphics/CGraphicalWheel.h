#pragma once
// A wheel of a car model that follows its physics wheel: turned with it, kept between its height
// limits, and rolled at its own pace when the model's wheel is larger or smaller than the physics
// one.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskString.h"

class CWheelInfo;

// Wheel positions, also the physics vehicle's wheel order.
enum WheelPosition : int { NO_WHEEL = -1, LEFT_FRONT = 0, RIGHT_FRONT = 1, LEFT_REAR = 2, RIGHT_REAR = 3 };

// What [Wheels] of the vehicle INI gives.
struct CGraphicalWheelOffsets {
    float m_fFrontOffset = 0.0f;
    float m_fFrontUpDeviation = 0.0f;
    float m_fFrontDownDeviation = 0.0f;
    float m_fBackOffset = 0.0f;
    float m_fBackUpDeviation = 0.0f;
    float m_fBackDownDeviation = 0.0f;
    float m_fScale = 1.0f;
    float m_fWheelSizeFactor = 1.0f;
};

class CGraphicalWheel {
public:
    // [wheel] "offsetfromphysics" of the node's text (added with "0,0,0" when missing) and the
    // position its name begins with.
    void Init(SgNode* pkNode, bool bLightingOn);
    // Height limits around the node's local z, its scale and its roll factor.
    void SetLimits(const CGraphicalWheelOffsets& kOffsets);
    // Turns and moves the node after the physics wheel, in the chassis frame.
    void Place(const SgPoint3& kChassisPosition, const SgPoint3& kCentreOffset, const SgMatrix3& kInverseChassisRotation,
               CWheelInfo* pkPhysicsWheel, float fFrameTime);

    // The position a wheel node's name begins with (any case), else NO_WHEEL.
    static int PositionFromNodeName(const char* pcName);

    SgNode* GetNode() const { return m_spNode; }
    int GetPosition() const { return m_iPosition; }
    bool IsLightingOn() const { return m_bLightingOn; }
    float GetOffset() const { return m_fOffset; }
    float GetUpperLimit() const { return m_fUpperLimit; }
    float GetLowerLimit() const { return m_fLowerLimit; }
    float GetRollFactor() const { return m_fRollFactor; }
    float GetRollAngle() const { return m_fRollAngle; }
    const SgPoint3& GetOffsetFromPhysics() const { return m_kOffsetFromPhysics; }

private:
    SgPointer<SgNode> m_spNode;
    int m_iPosition = NO_WHEEL;
    bool m_bLightingOn = false;
    float m_fOffset = 0.0f;
    float m_fUpperLimit = 0.0f;
    float m_fLowerLimit = 0.0f;
    float m_fRollFactor = 1.0f;
    // Radians.
    float m_fRollAngle = 0.0f;
    SgPoint3 m_kOffsetFromPhysics{0, 0, 0};
};

// A wheel position from its name or number (see the table in the source); NO_WHEEL when unknown.
int WheelPositionFromName(const char* pcText);
// "LEFT_FRONT", "RIGHT_FRONT", "LEFT_REAR", "RIGHT_REAR", else "NO_WHEEL".
const char* WheelPositionName(int iPosition);
