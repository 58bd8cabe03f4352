#pragma once
// The program's sound engine over the sound library (platform/miles): the digital output, the 3D
// provider with its listener, and the sound library's file functions routed to the framework's
// file system. Tests put an engine of their own in its place (a subclass that records every call)
// through CSndState.
#include "platform/miles/Miles.h"
#include "sound/CSndEngine.h"

class CSndEnginePC : public CSndEngine {
public:
    // The name part of the 3D provider the engine chooses.
    static constexpr const char* PROVIDER_NAME = "Miles Fast 2D";
    // How many 3D samples the engine asks of its provider.
    static constexpr int MAX_3D_SAMPLES = 16;

    // Registers the file functions with the sound library.
    CSndEnginePC();
    ~CSndEnginePC() override;

    // The engine in use, made on first use: an installed engine, else the program's own.
    static CSndEnginePC* GetInstance();

    // The output format by quality (0: 22050 Hz 8-bit, 1: 22050 Hz 16-bit, 2: 44100 Hz 16-bit,
    // all stereo; other qualities keep the format), then the digital driver.
    bool Startup() override;
    // Closes the provider, the listener and the driver, then shuts the sound library down.
    void Shutdown() override;
    // Lists the providers and opens the last one whose name contains PROVIDER_NAME; its index, or
    // -1 when none does. A provider that fails to open still counts as chosen.
    int Enumerate3DProviders() override;
    bool Open3DProvider(int iIndex) override;
    // Listener 0 goes to the provider's listener; any other re-places the sources bound to other
    // listeners.
    void UpdateListener(CSndListenerId kListener) override;
    void SetRoomType(int iRoomType) override;
    void SetSpeakerType(int iSpeakerType) override;
    CSndSource* NewSource(CSndType* pkType, bool b3D, CSndListenerId kListener) override;
    CSndType* CreateType() override;
    CSndMemoryMgr* CreateMemoryMgr() override;
    CSndVoiceMgrPC* CreateVoiceMgr() override;
    // The sound library's per-frame service (streams, the silent output's pace).
    void PlatformUpdate() override;

    // The sound library's room number of a room type, and its speaker type of a speaker type.
    static int MilesRoomType(int iRoomType);
    static int MilesSpeakerType(int iSpeakerType);

    MilesDriver* GetDigitalDriver() const { return m_pkDriver; }
    MilesProvider* GetOpenProvider() const { return m_pkProvider; }
    Miles3DObject* Get3DListener() const { return m_pkListener; }
    bool HasRoomSupport() const { return m_bRoomSupport; }
    int GetOutputRate() const { return m_iRate; }
    int GetOutputBits() const { return m_iBits; }
    int GetOutputChannels() const { return m_iChannels; }

    // Called by DestroySndEngine on an installed engine, which its owner deletes.
    virtual void OnDestroySndEngine() {}

private:
    MilesDriver* m_pkDriver = nullptr;
    CVeskArray<MilesProvider*> m_kProviders;
    MilesProvider* m_pkProvider = nullptr;
    bool m_bRoomSupport = false;
    int m_iRate = 22050;
    int m_iBits = 8;
    int m_iChannels = 2;
    Miles3DObject* m_pkListener = nullptr;
};

// The same engine as CSndEnginePC::GetInstance.
CSndEnginePC* GetSndEngine();
// Deletes the program's engine (a later GetSndEngine makes a fresh one). An installed engine is
// told and taken out of the engine's place; its owner deletes it.
void DestroySndEngine();
