#pragma once
// An engine of the program's kind for the engine's own tests: its sources count what the engine
// asks of them, and its start-up can be made to fail at the memory manager. Not put in the
// program's engine's place.
#include <functional>

#include "sound/CSndEnginePC.h"
#include "sound/CSndMemoryMgrPC.h"
#include "sound/CSndSourcePC.h"

class CountingSndSource : public CSndSourcePC {
public:
    using CSndSourcePC::CSndSourcePC;

    void SetVolume2D(float fVolume) override { ++m_iVolumes, m_fLastVolume = fVolume; }
    void SetVolume3D(float fVolume) override { ++m_iVolumes, m_fLastVolume = fVolume; }
    void SetPitch2D(float fPitch) override { ++m_iPitches, m_fLastPitch = fPitch; }
    void SetPitch3D(float fPitch) override { ++m_iPitches, m_fLastPitch = fPitch; }
    void SetPosition3D(const SgPoint3&) override { ++m_iPlacements; }
    void SetVelocity3D(const SgPoint3&) override { ++m_iVelocities; }
    void UpdateInRange() override {
        ++m_iUpdates;
        if (m_fnOnUpdate) m_fnOnUpdate();
    }

    int m_iVolumes = 0;
    int m_iPitches = 0;
    int m_iPlacements = 0;
    int m_iVelocities = 0;
    int m_iUpdates = 0;
    float m_fLastVolume = -1.0f;
    float m_fLastPitch = -1.0f;
    // Run inside the source's own per-frame update.
    std::function<void()> m_fnOnUpdate;
};

class FailingSndMemoryMgr : public CSndMemoryMgrPC {
public:
    using CSndMemoryMgrPC::CSndMemoryMgrPC;
    bool Initialize(int) override { return false; }
};

// Sound memory in which every type's file is there, as an entry without bytes: the engine's tests
// name types with no file on disk, and the recording sound library plays a sample without data.
class FilelessSndMemoryMgr : public CSndMemoryMgrPC {
public:
    using CSndMemoryMgrPC::CSndMemoryMgrPC;
    CSndMemoryEntry* Load(CSndType* pkType, bool& rbOk) override {
        rbOk = pkType != nullptr;
        return pkType ? AddEntry(pkType) : nullptr;
    }
};

class SndTestEngine : public CSndEnginePC {
public:
    CSndSource* NewSource(CSndType* pkType, bool b3D, CSndListenerId kListener) override {
        return new CountingSndSource(this, pkType, b3D, kListener);
    }
    CSndMemoryMgr* CreateMemoryMgr() override {
        if (m_bFailMemory) return new FailingSndMemoryMgr(this);
        return new FilelessSndMemoryMgr(this);
    }

    bool m_bFailMemory = false;
};
