#pragma once
// A sound engine for tests: put in place of the program's own for the fixture's life, it makes
// sources that write every call into a shared log ("<type> play loop", "<type> stop",
// "<type> position x y z", "<type> velocity x y z").
#include <cstdio>
#include <string>
#include <vector>

#include "sound/CSndEnginePC.h"
#include "sound/CSndSource.h"
#include "sound/CSndState.h"

class RecordingSndSource : public CSndSource {
public:
    RecordingSndSource(std::string kType, std::vector<std::string>* pkLog) : m_kType(std::move(kType)), m_pkLog(pkLog) {}
    void Play(bool bLoop) override { Log(bLoop ? "play loop" : "play once"); }
    void Stop() override { Log("stop"); }
    void SetPosition(const SgPoint3& p) override { Log("position", &p); }
    void SetVelocity(const SgPoint3& v) override { Log("velocity", &v); }

private:
    void Log(const char* pcWhat, const SgPoint3* pkPoint = nullptr) {
        std::string kLine = m_kType + " " + pcWhat;
        if (pkPoint) {
            char acPoint[64];
            std::snprintf(acPoint, sizeof acPoint, " %g %g %g", pkPoint->x, pkPoint->y, pkPoint->z);
            kLine += acPoint;
        }
        m_pkLog->push_back(kLine);
    }
    std::string m_kType;
    std::vector<std::string>* m_pkLog;
};

class RecordingSndEngine : public CSndEnginePC {
public:
    RecordingSndEngine() { CSndState::Get().m_pkEngine = this; }
    ~RecordingSndEngine() override { CSndState::Get().m_pkEngine = nullptr; }

    CSndSource* CreateSource(const char* pcSoundType, uint32_t uiFlags, void*) override {
        m_kLog.push_back(std::string("create ") + pcSoundType + ((uiFlags & SOURCE_3D) ? " 3D" : " 2D"));
        return new RecordingSndSource(pcSoundType, &m_kLog);
    }
    bool IsOn() const override { return true; }

    std::vector<std::string> m_kLog;
};
