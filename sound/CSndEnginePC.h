#pragma once
// The program's sound engine. Tests put an engine of their own in its place (a subclass that
// records every call) through CSndState.
#include "sound/CSndEngine.h"

class CSndEnginePC : public CSndEngine {
public:
    ~CSndEnginePC() override;

    // The engine in use, made on first use: an installed engine, else the program's own.
    static CSndEnginePC* GetInstance();
    // The output's driver handle; there is no output yet.
    void* GetDigitalDriver() const { return nullptr; }

    // Called by DestroySndEngine on an installed engine, which its owner deletes.
    virtual void OnDestroySndEngine() {}
};

// The same engine as CSndEnginePC::GetInstance.
CSndEnginePC* GetSndEngine();
// Deletes the program's engine (a later GetSndEngine makes a fresh one). An installed engine is
// told and taken out of the engine's place; its owner deletes it.
void DestroySndEngine();
