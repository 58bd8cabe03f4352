/*
 * Owns the traffic generator and updates it after the framework level each frame; the other calls
 * go to the framework level or return fixed defaults.
 */
#include "game/world/CRaceGameLevel.h"

#include "game/world/CTrafficGenerator.h"

CRaceGameLevel::CRaceGameLevel(CTrafficGenerator* pkTrafficGenerator)
    : CVeskGameLevel(true, nullptr),
      m_pkTrafficGenerator(pkTrafficGenerator),
      m_spTimeOfDay(new CTimeOfDaySettings),
      m_spTextureCache(new CVeskSgTextureCache) {}

CRaceGameLevel::~CRaceGameLevel() {
    m_kRacingDrivers.Clear(true);
    m_kHumanDrivers.Clear(true);
    // Deleting the null generator of a race without traffic is harmless.
    delete m_pkTrafficGenerator;
    m_pkTrafficGenerator = nullptr;
    m_spTimeOfDay = nullptr;
    m_spTextureCache = nullptr;
}

void CRaceGameLevel::Suspend() {}
void CRaceGameLevel::Resume(void*) {}

void CRaceGameLevel::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel::Update(kInfo);
    if (m_pkTrafficGenerator) m_pkTrafficGenerator->Update(kInfo);
}

void CRaceGameLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) { CVeskGameLevel::Render(kInfo, iPass); }

// Chunk 0 unless a derived level knows the start line.
int CRaceGameLevel::GetStartChunkIndex() { return 0; }

// No waypoint unless a derived level knows the start.
int CRaceGameLevel::GetStartWaypoint() { return kNoWaypoint; }
