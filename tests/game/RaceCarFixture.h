#pragma once
// A race level for tests of race cars and the race flow, without physics: a CAppLevel whose
// waypoint ring lies on a circle (index order counter-clockwise, starting at waypoint 0), the
// detection-phantom type with the checkpoints asked for, and race cars, each with a driver in the
// level's racers list (and in the human list for a human driver). The level owns everything.
#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/race/CAppLevel.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CVehicleDriver.h"

class RaceCarLevel {
public:
    static constexpr float kRadius = 1000.0f;

    explicit RaceCarLevel(int iWaypoints = 16, int iCheckPoints = 0, bool bFlipRoadSide = false)
        : m_iWaypoints(iWaypoints) {
        CVeskWaypointSystem* pkRing = m_spLevel->GetWaypointSystem();
        CVeskRCPtr<CVeskIniFile> spIni =
            new CVeskIniFakeFile("track.ini", bFlipRoadSide ? "[WaypointSystem]\nFlipRoadSide=1\n" : "");
        pkRing->ReadSettings(spIni);
        for (int i = 0; i < iWaypoints; ++i) {
            auto* pkWaypoint = new CVeskGameObjectWaypoint;
            pkWaypoint->m_iIndex = i;
            pkWaypoint->m_kPosition = WaypointPosition(i);
            pkRing->AddWaypoint(pkWaypoint);
        }
        m_spLevel->SetStartWaypointCache(0);
        m_pkPhantoms = new CAppVehicleDetectionPhantomObjectType;
        m_spLevel->RegisterObjectType(m_pkPhantoms);
        for (int i = 1; i <= iCheckPoints; ++i) AddPhantom(i, "CheckPoint");
        AddPhantom(0, "StartFinish");
    }

    CAppLevel* Level() const { return m_spLevel.Get(); }
    CAppVehicleDetectionPhantomObjectType* Phantoms() const { return m_pkPhantoms; }
    int WaypointCount() const { return m_iWaypoints; }
    SgPoint3 WaypointPosition(int i) const {
        const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(m_iWaypoints);
        return SgPoint3(kRadius * std::cos(fAngle), kRadius * std::sin(fAngle), 0.0f);
    }
    CVeskGameFrameInfo Frame(float fTime, float fStep = 0.1f) const {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = m_spLevel.Get();
        return kInfo;
    }
    // A phantom as the type makes it from a track node; none of its reports are applied here.
    CAppVehicleDetectionPhantomObject* AddPhantom(int iId, const char* pcFunction) {
        auto* pkPhantom = new CAppVehicleDetectionPhantomObject("phantom", m_pkPhantoms, iId, VeskString(pcFunction));
        m_spLevel->AddObject(pkPhantom);
        m_pkPhantoms->AddPhantom(pkPhantom);
        return pkPhantom;
    }
    // A race car with the driver (a plain one when null) in the racers list; a human driver goes
    // into the human list too.
    CAppPlayerVehicle* AddCar(const char* pcName, CVehicleDriver* pkDriver = nullptr) {
        auto* pkCar = new CAppPlayerVehicle(VeskString(pcName), nullptr);
        m_spLevel->AddObject(pkCar);
        if (!pkDriver) pkDriver = new CVehicleDriver(VeskString::Format("%sDriver", pcName), nullptr);
        pkDriver->SetVehicle(pkCar);
        pkCar->SetDriver(pkDriver);
        m_spLevel->AddObject(pkDriver);
        m_spLevel->GetRacingDrivers().Add(CVeskObjectRef());
        m_spLevel->GetRacingDrivers()[m_spLevel->GetRacingDrivers().GetCount() - 1] = pkDriver;
        if (dynamic_cast<CAppHumanVehicleDriver*>(pkDriver)) {
            m_spLevel->GetHumanDrivers().Add(CVeskObjectRef());
            m_spLevel->GetHumanDrivers()[m_spLevel->GetHumanDrivers().GetCount() - 1] = pkDriver;
        }
        return pkCar;
    }

private:
    int m_iWaypoints;
    CVeskRCPtr<CAppLevel> m_spLevel = new CAppLevel(nullptr);
    CAppVehicleDetectionPhantomObjectType* m_pkPhantoms = nullptr;
};
