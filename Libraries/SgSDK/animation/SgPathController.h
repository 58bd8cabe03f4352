#pragma once
// Moves its target along a curve of position keys (each key's time is its percentage position
// along the curve, 0 to 1) by a percentage curve of float keys over the controller's time;
// optionally at constant speed along the curve, turning the target to follow the curve and
// banking it into bends. Only the target's local transform is written. Controller searches find
// it by its class record (game objects drop keyframe controllers that stand beside one).
//
// Record: the time controller's record, then the bank direction (u32 read as signed), the maximum
// bank angle (f32), the smoothing (f32), the follow axis (u16), the link id of the path SgPosData
// and that of the percentage SgFloatData.
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgPathController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    // The path's flags in the base flags word.
    static constexpr unsigned short LENGTH_DIRTY_MASK = 0x0010;       // the arc lengths need computing
    static constexpr unsigned short OPEN_CURVE_MASK = 0x0020;         // the ends do not join
    static constexpr unsigned short CURVE_FRAME_MASK = 0x0040;        // orientation from the curve's normal
    static constexpr unsigned short BANK_MASK = 0x0080;               // banked into bends
    static constexpr unsigned short CONSTANT_VELOCITY_MASK = 0x0100;  // constant speed along the curve
    static constexpr unsigned short FOLLOW_MASK = 0x0200;             // the orientation is written
    static constexpr unsigned short FLIP_MASK = 0x0400;               // forward and side axes negated
    // Bits 4-10.
    static constexpr unsigned short PATH_FLAGS_MASK = 0x07F0;

    // Which local axis points along the path.
    enum FollowAxis : unsigned short { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

    // An open curve whose lengths need computing; no curve frame, constant velocity, follow or
    // flip.
    SgPathController();
    ~SgPathController() override;

    static SgObject* CreateObject();

    // Shares both data objects, copies the path settings and the arc-length table.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // Both data links must name data of their class; another class marks the file damaged. A
    // constant-velocity path gets its arc-length table here.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Needs percentage keys, path keys and an SgAVObject target.
    void Update(float fTime) override;
    bool ChangesTransform() const override { return true; }
    // The path keys get keys at the range's ends, then the percentage keys.
    void AddRangeKeys(const SgAnimRange& kRange) override;
    bool IsTargetTypeValid() const override;

    SgPosData* GetPathData() const { return m_spPathData; }
    SgFloatData* GetPercentData() const { return m_spPercentData; }
    // Shares the data; the lookup index starts over, the lengths need computing again and the
    // maximum curvature is taken from the keys.
    void SetPathData(SgPosData* pkData);
    void SetPercentData(SgFloatData* pkData);

    bool GetConstantVelocity() const { return (m_usFlags & CONSTANT_VELOCITY_MASK) != 0; }
    void SetConstantVelocity(bool bOn) { SetFlagBit(bOn, CONSTANT_VELOCITY_MASK); }
    bool GetOpenCurve() const { return (m_usFlags & OPEN_CURVE_MASK) != 0; }
    void SetOpenCurve(bool bOpen) { SetFlagBit(bOpen, OPEN_CURVE_MASK); }
    bool GetCurveFrame() const { return (m_usFlags & CURVE_FRAME_MASK) != 0; }
    void SetCurveFrame(bool bOn) { SetFlagBit(bOn, CURVE_FRAME_MASK); }
    bool GetBank() const { return (m_usFlags & BANK_MASK) != 0; }
    void SetBank(bool bOn) { SetFlagBit(bOn, BANK_MASK); }
    bool GetFollow() const { return (m_usFlags & FOLLOW_MASK) != 0; }
    void SetFollow(bool bOn) { SetFlagBit(bOn, FOLLOW_MASK); }
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    void SetFlip(bool bOn) { SetFlagBit(bOn, FLIP_MASK); }
    bool GetLengthDirty() const { return (m_usFlags & LENGTH_DIRTY_MASK) != 0; }

    int GetBankDirection() const { return m_iBankDir; }
    void SetBankDirection(int iDirection) { m_iBankDir = iDirection; }
    float GetMaxBankAngle() const { return m_fMaxBankAngle; }
    void SetMaxBankAngle(float fAngle) { m_fMaxBankAngle = fAngle; }
    float GetSmoothing() const { return m_fSmoothing; }
    void SetSmoothing(float fSmoothing) { m_fSmoothing = fSmoothing; }
    unsigned short GetFollowAxis() const { return m_usFollowAxis; }
    void SetFollowAxis(unsigned short usAxis) { m_usFollowAxis = usAxis; }
    float GetMaxCurvature() const { return m_fMaxCurvature; }

    // The arc-length table: one entry per path key, entry i the length of the curve up to key i;
    // null until computed and for a path without keys. The total length is -1 until computed.
    const float* GetArcLengths() const { return m_pfPartialLength; }
    float GetTotalLength() const { return m_fTotalLength; }
    // Builds the table (replacing an old one) and clears the length flag.
    void ComputeArcLengths();

    // Where on the path a percentage lies: the segment's first key and the parameter in it. Both
    // modes follow the constant-velocity flag; the table is computed first when it must be. False
    // without path keys.
    bool GetPercentLocation(float fPercent, unsigned int& ruiSegment, float& rfT);
    // The point of segment i at t, by the interpolation of the path keys' kind.
    SgPoint3 GetPosition(unsigned int uiSegment, float fT) const;
    // The path's orientation in segment i at t, steps flip, follow axis and bank included; false,
    // and nothing written, where the path stands still.
    bool ComputeOrientation(unsigned int uiSegment, float fT, SgMatrix3& rkRotation) const;

    // The 5-point Gauss-Legendre length of segment i from its start up to parameter h.
    float SegmentLength(unsigned int uiSegment, float fH) const;

private:
    struct Frame {
        SgPoint3 m_kTangent;
        SgPoint3 m_kNormal;
        float m_fCurvature = 0.0f;
        float m_fSpeed = 0.0f;
    };
    // Tangent, normal and curvature of segment i at t.
    Frame FrameAt(unsigned int uiSegment, float fT) const;
    const SgAnimKey* PathKeys(unsigned int& ruiCount, unsigned int& ruiType) const;
    void FreeArcLengths();
    void ComputeMaxCurvature();

    unsigned int m_uiLastPathIdx = 0;
    unsigned int m_uiLastPctIdx = 0;
    SgPointer<SgPosData> m_spPathData;
    SgPointer<SgFloatData> m_spPercentData;
    float* m_pfPartialLength = nullptr;
    unsigned int m_uiPartialLengthCount = 0;
    float m_fTotalLength = -1.0f;
    float m_fMaxBankAngle = 0.0f;
    float m_fSmoothing = 0.0f;
    unsigned short m_usFollowAxis = AXIS_X;
    float m_fMaxCurvature = 0.0f;
    int m_iBankDir = 1;
};
