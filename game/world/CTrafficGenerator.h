#pragma once
// The ambient traffic of a race as the race level sees it: the level owns one (none for a race
// without traffic), updates it every frame after its own objects, and the race controller hands it
// the track's INI file while the race loads.
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskIniFile;
struct CVeskGameFrameInfo;

class CTrafficGenerator : public CVeskObjectVirtualNoCopy {
public:
    CTrafficGenerator() = default;
    ~CTrafficGenerator() override;

    // Reads the track's traffic settings and builds the cars.
    virtual void Initialize(CVeskIniFile* pkTrackIni, const CVeskGameFrameInfo& kInfo) = 0;
    virtual void Update(const CVeskGameFrameInfo& kInfo) = 0;
};
