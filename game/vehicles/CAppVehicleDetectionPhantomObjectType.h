#pragma once
// The track's start line, finish line and numbered checkpoints: trigger volumes in the track's
// scene whose INI text names "VehicleDetectionPhantomObject". Each reports every race car entering
// it to that car. The role of one node can differ by play mode: id and function are read from the
// section named after the race kind.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/objects/CVeskGameObjectPhantomType.h"

class CAppVehicleDetectionPhantomObject : public CVeskGameObjectPhantom {
public:
    CAppVehicleDetectionPhantomObject(const VeskString& kName, CVeskGameObjectType* pkType, int32_t iId,
                                      const VeskString& kFunction);
    ~CAppVehicleDetectionPhantomObject() override;

    // A race car entering gets the report, unless the function is "None"; leaving reports nothing.
    void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom* pkController) override;

    // For checkpoints their number in driving order, from 1.
    int32_t GetId() const { return m_iPhantomId; }
    // "Start", "Finish", "StartFinish", "CheckPoint" or "None", read without regard to case.
    const VeskString& GetFunction() const { return m_kPhantomFunction; }
    // The node's local translation at creation.
    const SgPoint3& GetPhantomPosition() const { return m_kPhantomPosition; }
    void SetPhantomPositionRecord(const SgPoint3& kPosition) { m_kPhantomPosition = kPosition; }

private:
    int32_t m_iPhantomId;
    VeskString m_kPhantomFunction;
    SgPoint3 m_kPhantomPosition{0.0f, 0.0f, 0.0f};
};

class CAppVehicleDetectionPhantomObjectType : public CVeskGameObjectPhantomType {
public:
    static constexpr const char* TYPE_NAME = "VehicleDetectionPhantomObject";

    CAppVehicleDetectionPhantomObjectType();
    ~CAppVehicleDetectionPhantomObjectType() override;

    // [Physics] "RemoveGraphics" is forced to "1"; id and function come from the mode section,
    // their defaults written into the node's in-memory text.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    // With the id and function of the node being created.
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    // The race kind's name: "singlerace", "TimeTrial", "duel", "copvsracer" or empty.
    void SetModeSection(const VeskString& kSection) { m_kModeSection = kSection; }
    const VeskString& GetModeSection() const { return m_kModeSection; }
    // The section name of a race kind (0 to 3; empty for any other).
    static const char* ModeSectionName(int iRaceKind);

    // Every phantom the type made (and any a caller added), in creation order.
    const CVeskArray<CVeskObjectRef>& GetPhantoms() const { return m_kPhantoms; }
    void AddPhantom(CAppVehicleDetectionPhantomObject* pkPhantom);

private:
    int32_t m_iCurrentId = 0;
    VeskString m_kCurrentFunction;
    CVeskArray<CVeskObjectRef> m_kPhantoms;
    VeskString m_kModeSection;
};
