#pragma once
// The ambient traffic of a race. Created by the race controller when the race has traffic, owned
// by the race level, which updates it every frame after its objects. Traffic cars and their
// settings come with the AI drivers; until then the generator places nothing.
#include "Libraries/vesksupport2/CVeskObject.h"

struct CVeskGameFrameInfo;

class CAITrafficGenerator : public CVeskObjectVirtualNoCopy {
public:
    CAITrafficGenerator() = default;
    ~CAITrafficGenerator() override;

    virtual void Update(const CVeskGameFrameInfo& kInfo);
};
