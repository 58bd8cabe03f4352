#pragma once
// The program's sound engine. Tests put an engine of their own in its place (a subclass that
// records the sources it makes) through CSndState.
#include "sound/CSndEngine.h"

class CSndEnginePC : public CSndEngine {
public:
    ~CSndEnginePC() override;
};

// The engine in use: the installed one, else the program's own (off).
CSndEnginePC* GetSndEngine();
