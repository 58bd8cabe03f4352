#pragma once
// The physics settings of section "GlobalPhysicsOptionsPC" of the application INI, one instance for
// the whole run, made on first use. Missing keys are written back with their defaults, so the file
// shows every setting after the first run.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

class CPhysicalGlobalOptions : public CVeskObjectNoCopy {
public:
    CPhysicalGlobalOptions();

    // The global instance, or null before the first Create.
    static CPhysicalGlobalOptions* Get() { return s_pkGlobal; }
    // Makes the global instance with the defaults (the application reads its INI into it with
    // Read once it has one); an existing instance is returned as it is.
    static CPhysicalGlobalOptions* Create();
    // The global instance, made when missing.
    static CPhysicalGlobalOptions* GetOrCreate() { return s_pkGlobal ? s_pkGlobal : Create(); }
    // Deletes the global instance (game shutdown, and between tests).
    static void Destroy();

    // Reads the section (created when absent), adding missing keys with the current values as
    // defaults, and saves the file back.
    void Read(CVeskIniFile* pkIni);

    const VeskString& GetSourceFileName() const { return m_kSourceFileName; }

    bool m_bRayCastCars = true;
    float m_fPhysicsFrameRate = 60.0f;
    float m_afGravity[3] = {0.0f, 0.0f, -9.81f};
    bool m_bSimulateFixedTimeStep = true;
    // Seconds the level pre-simulates on its first frame; not at all when not positive.
    float m_fInitializeSimulationTime = -1.0f;

private:
    VeskString m_kSourceFileName;

    static CPhysicalGlobalOptions* s_pkGlobal;
};
