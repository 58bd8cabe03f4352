#pragma once
// The ambient traffic of a race. Created by the race controller when the race has traffic, owned
// by the race level, which updates it every frame after its objects; the race controller hands it
// the track's settings while the race loads. Traffic cars and their settings come with the AI's
// own classes; until then the generator reads nothing and places nothing.
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskIniFile;
struct CVeskGameFrameInfo;

class CAITrafficGenerator : public CVeskObjectVirtualNoCopy {
public:
    CAITrafficGenerator() = default;
    ~CAITrafficGenerator() override;

    // Reads the traffic settings of the track's INI file and builds the pool of cars.
    virtual void Initialize(CVeskIniFile* pkTrackIni, const CVeskGameFrameInfo& kInfo);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
};
