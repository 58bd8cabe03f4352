#pragma once
// Screen-space rectangles showing parts of one texture, drawn by a camera after its scene. For now
// only the class record, so that cameras can hold and draw screen textures; the rectangles, the
// texturing property and the scene-file record come with the textures, so the class is not yet
// entered in the loader registry.
#include "Libraries/SgSDK/core/SgObject.h"

class SgScreenTexture : public SgObject {
    SG_DECLARE_RTTI
public:
    SgScreenTexture();
    ~SgScreenTexture() override;
};
