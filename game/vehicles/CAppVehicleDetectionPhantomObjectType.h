#pragma once
// The type of the track's vehicle-detection phantoms (start and finish lines, checkpoints). For
// now it keeps the mode section the race gives it and a list of phantoms, each a function name
// and a position; the phantom objects themselves, read from the track's nodes, come with the
// vehicles' detection phantoms.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectType.h"

class CAppVehicleDetectionPhantomObjectType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "VehicleDetectionPhantomObject";

    struct CPhantom {
        VeskString m_kFunctionName;
        SgPoint3 m_kPosition;
    };

    CAppVehicleDetectionPhantomObjectType();
    ~CAppVehicleDetectionPhantomObjectType() override;

    // The play mode's name, the section whose phantoms apply.
    void SetModeSection(const VeskString& kSection) { m_kModeSection = kSection; }
    const VeskString& GetModeSection() const { return m_kModeSection; }

    void AddPhantom(const char* pcFunctionName, const SgPoint3& kPosition);
    // In the order they were made.
    const CVeskArray<CPhantom>& GetPhantoms() const { return m_kPhantoms; }

private:
    VeskString m_kModeSection;
    CVeskArray<CPhantom> m_kPhantoms;
};
