/*
 * Keeps one global options instance in s_pkGlobal, made by Create and freed by Destroy. Read takes
 * each field's current value as the default for its key, so a missing key is written back with
 * that value, and then saves the file. Gravity is stored as text and parsed by a local helper,
 * with a fixed fallback.
 */
#include "game/physics/CPhysicalGlobalOptions.h"

#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

CPhysicalGlobalOptions* CPhysicalGlobalOptions::s_pkGlobal = nullptr;

CPhysicalGlobalOptions::CPhysicalGlobalOptions() : m_kSourceFileName("<not read from INI>") {}

CPhysicalGlobalOptions* CPhysicalGlobalOptions::Create() {
    // Calling Create again returns the same instance and keeps its values.
    if (!s_pkGlobal) s_pkGlobal = new CPhysicalGlobalOptions;
    return s_pkGlobal;
}

void CPhysicalGlobalOptions::Destroy() {
    // After this, Get returns null and the next Create starts over from the defaults.
    delete s_pkGlobal;
    s_pkGlobal = nullptr;
}

namespace {

// Three comma-separated numbers; false for any other item count.
bool ParseVector3(const char* pcText, float afOut[3]) {
    float afValues[3] = {0.0f, 0.0f, 0.0f};
    int iItems = 0;
    const char* pcItem = pcText;
    for (;;) {
        const char* pcEnd = pcItem;
        while (*pcEnd && *pcEnd != ',') ++pcEnd;
        // Items past the third are counted but not stored, so "1,2,3,4" counts 4 and fails. An
        // item that is not a number reads as 0, so "a,b,c" succeeds with zeros.
        if (iItems < 3) afValues[iItems] = static_cast<float>(strtod(pcItem, nullptr));
        ++iItems;
        if (!*pcEnd) break;
        pcItem = pcEnd + 1;
    }
    // Only a full parse reaches afOut, so a failure never leaves a partly written vector.
    if (iItems != 3) return false;
    for (int i = 0; i < 3; ++i) afOut[i] = afValues[i];
    return true;
}

}  // namespace

void CPhysicalGlobalOptions::Read(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("GlobalPhysicsOptionsPC");
    if (!pkSection) return;
    m_bRayCastCars = pkSection->GetBoolOrAdd("RayCastCars", m_bRayCastCars);
    m_fPhysicsFrameRate = pkSection->GetFloatOrAdd("PhysicsFrameRate", m_fPhysicsFrameRate);
    m_fInitializeSimulationTime = pkSection->GetFloatOrAdd("InitializeSimulationTime", m_fInitializeSimulationTime);
    m_kSourceFileName = pkIni->GetPath();

    const VeskString kGravity = pkSection->GetStringOrAdd("Gravity", "0,0,-9.81");
    // On a bad value, gravity is reset to the fixed default, not to the value it held before this
    // call.
    if (!ParseVector3(kGravity.GetText(), m_afGravity)) {
        m_afGravity[0] = 0.0f;
        m_afGravity[1] = 0.0f;
        m_afGravity[2] = -9.81f;
    }
    m_bSimulateFixedTimeStep = pkSection->GetBoolOrAdd("SimulateFixedTimeStep", m_bSimulateFixedTimeStep);
    pkIni->Save();
}
