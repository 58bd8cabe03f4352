#pragma once
// The sound engine: makes sources of named sound types. Until the engine's back end is built the
// engine is off, and every source it makes is a silent one.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CSndSource;

class CSndEngine : public CVeskObjectVirtualNoCopy {
public:
    // Source flags.
    static constexpr uint32_t SOURCE_3D = 0x1;

    ~CSndEngine() override;

    // A new source (no reference taken yet) of the sound type; a silent one while the engine is
    // off or the type is unknown. Never null.
    virtual CSndSource* CreateSource(const char* pcSoundType, uint32_t uiFlags, void* pvListener = nullptr);
    virtual bool IsOn() const { return false; }
};
