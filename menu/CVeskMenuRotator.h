#pragma once
// A node that turns continuously ("Rotator"): one turn per "RotationPeriod" about the axis
// ("RotationVectorX/Y/Z"), all in hundredths, on top of the rotation the node had when its
// properties were read. A period of 0 (the default) or an axis that stays zero leaves the node
// alone. It reads no animations.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "menu/CVeskMenuNode.h"
#include "menu/CVeskMenuNodeType.h"

class CVeskMenuRotator : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuRotator(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuRotator() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // Keeps the node's rotation as the initial one, then reads the keys, each added with its
    // default when missing.
    void SetupFromProperties(CVeskIniSection* pkSection) override;
    // The node's rotation at the game time, the node updated at time 0.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    const SgMatrix3& GetInitialRotation() const { return m_kInitialRotation; }
    float GetPeriod() const { return m_fPeriod; }
    const SgPoint3& GetAxis() const { return m_kAxis; }

private:
    SgMatrix3 m_kInitialRotation = SgMatrix3::IDENTITY;
    float m_fPeriod = 0.0f;
    SgPoint3 m_kAxis{0.0f, 0.0f, 0.0f};
};

class CVeskMenuRotatorType : public CVeskMenuNodeType {
public:
    static constexpr const char* TYPE_NAME = "Rotator";

    CVeskMenuRotatorType() : CVeskMenuNodeType(TYPE_NAME) {}
    ~CVeskMenuRotatorType() override;

    // The rotator on the description's node, updated with the object above it; null without a
    // node.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
