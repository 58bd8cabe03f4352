#pragma once
// The ground that receives dynamic shadows: world-space triangle corners, three points per
// triangle, and the track scene's stream object while its data has not been taken over. Only the
// data exists yet; creation and the per-chunk split come with the shadow work.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "shell/SgVeskShadowSkinStreamable.h"

class CShadowSkin : public CVeskRC {
public:
    CShadowSkin() = default;
    ~CShadowSkin() override;

    CVeskArray<SgPoint3> m_kPoints;
    SgPointer<SgVeskShadowSkinStreamable> m_spStream;
};
