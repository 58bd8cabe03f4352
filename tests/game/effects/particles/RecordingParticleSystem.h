#pragma once
// A particle system that writes the chain operations reaching it into a shared log, in the order
// they arrive: "<name> enable 1", "<name> restart", "<name> place x,y,z".
#include <string>
#include <vector>

#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemDirector.h"

class RecordingParticleSystem : public CParticleSystem {
public:
    RecordingParticleSystem(const char* pcName, std::vector<std::string>* pkLog)
        : CParticleSystem(pcName, nullptr), m_pkLog(pkLog) {}

    void SetEnabled(bool bEnabled) override {
        Log(bEnabled ? "enable 1" : "enable 0");
        CParticleSystem::SetEnabled(bEnabled);
    }
    void Restart() override {
        Log("restart");
        CParticleSystem::Restart();
    }
    void SetSourceTranslation(const SgPoint3& kTranslation) override {
        Log("place " + std::to_string(static_cast<int>(kTranslation.x)) + "," +
            std::to_string(static_cast<int>(kTranslation.y)) + "," + std::to_string(static_cast<int>(kTranslation.z)));
        CParticleSystem::SetSourceTranslation(kTranslation);
    }

private:
    void Log(const std::string& kWhat) { m_pkLog->push_back(std::string(GetName().GetText()) + " " + kWhat); }
    std::vector<std::string>* m_pkLog;
};

// A director that counts its calls by the name of the system that made them, and tells when it is
// destroyed.
class CountingDirector : public CParticleSystemDirector {
public:
    CountingDirector(std::vector<std::string>* pkCalls, bool* pbDestroyed) : m_pkCalls(pkCalls), m_pbDestroyed(pbDestroyed) {}
    ~CountingDirector() override { *m_pbDestroyed = true; }

    void Direct(CParticleSystem* pkSystem, const CVeskGameFrameInfo&) override {
        m_pkCalls->push_back(pkSystem->GetName().GetText());
        // A director may take itself off the chain while it runs.
        if (m_bLetGoInDirect) pkSystem->SetDirector(nullptr);
    }

    bool m_bLetGoInDirect = false;

private:
    std::vector<std::string>* m_pkCalls;
    bool* m_pbDestroyed;
};
