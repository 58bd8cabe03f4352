/*
 * Places one graphical wheel node each frame from its physics wheel. Init reads the wheel's offset
 * from the node's INI and its position from the node's name, and must run before SetLimits, which
 * uses that position. SetLimits picks the front or rear offset and travel, fixes the height limits
 * around the node's current height, and sets the scale and roll factor. Place then sets a rotation
 * relative to the chassis and a clamped translation. The free functions map position names or
 * numbers to positions and back.
 */
#include "game/vehicles/graphics/CGraphicalWheel.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CWheelInfo.h"
#include "shell/CVeskSgSceneUtil.h"

int CGraphicalWheel::PositionFromNodeName(const char* pcName) {
    struct Prefix {
        const char* m_pcText;
        int m_iPosition;
    };
    // Tested in this order.
    static constexpr Prefix kPrefixes[] = {
        {"wheel left front", LEFT_FRONT},
        {"wheel right rear", RIGHT_REAR},
        {"wheel left rear", LEFT_REAR},
        {"wheel right front", RIGHT_FRONT},
    };
    // The match ignores case and needs only the prefix: "Wheel Left Front 01" is LEFT_FRONT.
    if (!pcName) return NO_WHEEL;
    for (const Prefix& kPrefix : kPrefixes)
        if (strncasecmp(pcName, kPrefix.m_pcText, strlen(kPrefix.m_pcText)) == 0) return kPrefix.m_iPosition;
    return NO_WHEEL;
}

void CGraphicalWheel::Init(SgNode* pkNode, bool bLightingOn) {
    m_spNode = pkNode;
    m_bLightingOn = bLightingOn;
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    // A node without an INI keeps its earlier offset.
    if (spIni.Get()) {
        // A missing key is written as "0,0,0".
        const VeskString kOffset = spIni->GetOrAddSection("wheel")->GetStringOrAdd("offsetfromphysics", "0,0,0");
        m_kOffsetFromPhysics = ParsePoint3(kOffset.GetText());
    }
    // A name with no matching prefix gives NO_WHEEL, which SetLimits treats as a front wheel.
    m_iPosition = PositionFromNodeName(pkNode ? pkNode->GetName() : nullptr);
}

void CGraphicalWheel::SetLimits(const CGraphicalWheelOffsets& kOffsets) {
    const bool bRear = m_iPosition == LEFT_REAR || m_iPosition == RIGHT_REAR;
    m_fOffset = bRear ? kOffsets.m_fBackOffset : kOffsets.m_fFrontOffset;
    const float fUp = bRear ? kOffsets.m_fBackUpDeviation : kOffsets.m_fFrontUpDeviation;
    const float fDown = bRear ? kOffsets.m_fBackDownDeviation : kOffsets.m_fFrontDownDeviation;
    // The limits are set around the node's height at the time of this call, so it must come before
    // Place moves the node. With z 0.3, offset 0.05, up 0.1 and down 0.08, the limits are 0.45 and
    // 0.27.
    const float fZ0 = m_spNode ? m_spNode->GetTranslate().z : 0.0f;
    m_fUpperLimit = fZ0 + m_fOffset + fUp;
    m_fLowerLimit = fZ0 + m_fOffset - fDown;
    // A negative scale is used by its size.
    if (m_spNode) m_spNode->SetScale(std::fabs(kOffsets.m_fScale));
    // A wheel size factor of 2 gives 0.5, so the wheel turns at half the physics rate; a factor of
    // 1 keeps the physics roll as it is.
    m_fRollFactor = 1.0f / kOffsets.m_fWheelSizeFactor;
}

void CGraphicalWheel::Place(const SgPoint3& kChassisPosition, const SgPoint3& kCentreOffset,
                            const SgMatrix3& kInverseChassisRotation, CWheelInfo* pkPhysicsWheel, float fFrameTime) {
    if (!m_spNode || !pkPhysicsWheel) return;
    // Brings the physics rotation into the chassis frame.
    SgMatrix3 kRotation = kInverseChassisRotation * pkPhysicsWheel->GetRotation();
    if (m_fRollFactor != 1.0f) {
        // The physics roll is taken out and the wheel's own, slower or faster, put in.
        SgMatrix3 kUnroll;
        // The roll about x is read from the matrix's second row and taken out by turning back by
        // that angle.
        kUnroll.MakeXRotation(-std::atan2(kRotation.GetEntry(1, 2), kRotation.GetEntry(1, 1)));
        kRotation = kRotation * kUnroll;
        // The wheel keeps its own angle, adding the angular speed times the frame time times the
        // factor on each call.
        m_fRollAngle += pkPhysicsWheel->GetAngularSpeed() * fFrameTime * m_fRollFactor;
        SgMatrix3 kRoll;
        kRoll.MakeXRotation(-m_fRollAngle);
        kRotation = kRotation * kRoll;
    }
    m_spNode->SetRotate(kRotation);

    // The wheel's offset from the chassis and the centre offset, turned into the chassis frame.
    const SgPoint3 kDelta = kInverseChassisRotation * (pkPhysicsWheel->GetPosition() - kChassisPosition - kCentreOffset);
    float fHeight = m_fOffset + kDelta.z;
    // The upper bound is raised by the centre offset's z; the lower bound is not.
    if (fHeight > m_fUpperLimit + kCentreOffset.z) {
        fHeight = m_fUpperLimit + kCentreOffset.z;
    } else if (fHeight < m_fLowerLimit) {
        fHeight = m_fLowerLimit;
    }
    // The physics x and y are used unchanged, and the INI offset is added after the clamp.
    m_spNode->SetTranslate(SgPoint3(kDelta.x, kDelta.y, fHeight) + m_kOffsetFromPhysics);
}

int WheelPositionFromName(const char* pcText) {
    // Leading and trailing whitespace is cut, and an empty or all-blank text gives NO_WHEEL.
    std::string kText = pcText ? pcText : "";
    const size_t uiFirst = kText.find_first_not_of(" \t\r\n");
    if (uiFirst == std::string::npos) return NO_WHEEL;
    kText = kText.substr(uiFirst, kText.find_last_not_of(" \t\r\n") - uiFirst + 1);
    // A sign counts only when digits follow it, and the whole text must be digits for the number
    // path: " 2 " gives 2, "+1" gives 1, and "2a" falls through to the names.
    size_t uiDigits = kText[0] == '-' || kText[0] == '+' ? 1 : 0;
    if (uiDigits < kText.size() && std::isdigit(static_cast<unsigned char>(kText[uiDigits]))) {
        while (uiDigits < kText.size() && std::isdigit(static_cast<unsigned char>(kText[uiDigits]))) ++uiDigits;
        if (uiDigits == kText.size()) {
            const long lNumber = std::strtol(kText.c_str(), nullptr, 10);
            // Only 0 to 3 are taken; "4" and "-1" give NO_WHEEL.
            return lNumber >= 0 && lNumber <= 3 ? static_cast<int>(lNumber) : NO_WHEEL;
        }
    }
    struct Name {
        const char* m_pcText;
        int m_iPosition;
    };
    static constexpr Name kNames[] = {
        {"LEFT_FRONT", LEFT_FRONT},   {"LEFTFRONT", LEFT_FRONT},   {"FRONT_LEFT", LEFT_FRONT},
        {"FRONTLEFT", LEFT_FRONT},    {"FL", LEFT_FRONT},          {"LF", LEFT_FRONT},
        {"LEFT_REAR", LEFT_REAR},     {"LEFTREAR", LEFT_REAR},     {"REAR_LEFT", LEFT_REAR},
        {"REARLEFT", LEFT_REAR},      {"RL", LEFT_REAR},           {"LR", LEFT_REAR},
        {"RIGHT_FRONT", RIGHT_FRONT}, {"RIGHTFRONT", RIGHT_FRONT}, {"FRONT_RIGHT", RIGHT_FRONT},
        {"FRONTRIGHT", RIGHT_FRONT},  {"FR", RIGHT_FRONT},         {"RF", RIGHT_FRONT},
        {"RIGHT_REAR", RIGHT_REAR},   {"RIGHTREAR", RIGHT_REAR},   {"REAR_RIGHT", RIGHT_REAR},
        {"REARRIGHT", RIGHT_REAR},    {"RR", RIGHT_REAR},
    };
    // The names are matched whole and without regard to case, so "fl" is LEFT_FRONT.
    for (const Name& kName : kNames)
        if (strcasecmp(kText.c_str(), kName.m_pcText) == 0) return kName.m_iPosition;
    return NO_WHEEL;
}

const char* WheelPositionName(int iPosition) {
    static constexpr const char* kNames[] = {"LEFT_FRONT", "RIGHT_FRONT", "LEFT_REAR", "RIGHT_REAR"};
    // Any number outside 0 to 3 gives "NO_WHEEL".
    return iPosition >= 0 && iPosition <= 3 ? kNames[iPosition] : "NO_WHEEL";
}
