#pragma once
// The INI disk fixture with the vehicle tuning files: "metaphysics.ini" and upgrade files written
// into the game root, read through the data set.
#include <string>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/physics/CPhysicsState.h"
#include "tests/game/objects/GameObjectTestKinds.h"

class PhysicsDataTest : public GameIniDiskTest {
protected:
    void TearDown() override {
        CPhysicsDataSet::Release();
        GameIniDiskTest::TearDown();
    }

    std::string MetaPhysicsPath() const { return game + "/data/vehicle/metaphysics.ini"; }
    std::string VehiclePath(const std::string& kFile) const { return game + "/data/vehicle/" + kFile; }
    void PutMetaPhysics(const std::string& kText) { Put(MetaPhysicsPath(), kText); }
    void PutVehicleFile(const std::string& kFile, const std::string& kText) { Put(VehiclePath(kFile), kText); }
    // An index listing one vehicle with one upgrade file.
    void PutOneVehicle(const char* pcName, const char* pcUpgradeFile) {
        PutMetaPhysics(std::string("[VEHICLES]\r\ncount=1\r\n0=") + pcName + "\r\n[" + pcName +
                       "]\r\nnumupgrades=1\r\nupgrade0=" + pcUpgradeFile + "\r\n");
    }
    // A fresh data set over the files written now.
    CPhysicsDataSet* Reload() {
        CPhysicsDataSet::Release();
        Restart();
        EXPECT_EQ(VeskFileAddFolder("file:", ""), 0);
        return CPhysicsDataSet::GetOrLoad();
    }
    // What "Debug.log" holds after a fresh start of the logs.
    static std::string DebugLogText() {
        VeskLogShutdown();
        return ReadWholeFile("Debug.log");
    }
};
