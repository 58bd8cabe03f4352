#pragma once
// A texture that a renderer draws into: a device render target of a fixed power-of-two size, whose
// device data only that renderer can make.
#include "Libraries/SgSDK/render/SgTexture.h"

class SgRenderer;

class SgRenderedTexture : public SgTexture {
    SG_DECLARE_RTTI
public:
    // Null when the renderer is null, a side is 0 or not a power of two, or the renderer cannot
    // make the target (the texture is then destroyed).
    static SgRenderedTexture* Create(unsigned int uiWidth, unsigned int uiHeight, SgRenderer* pkRenderer,
                                     const LoadOptions& kOptions = GetRenderedDefaultLoadOptions());

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }

    // {PIX_DEFAULT, MIP_DEFAULT, ALPHA_DEFAULT}.
    static const LoadOptions& GetRenderedDefaultLoadOptions();

protected:
    SgRenderedTexture(unsigned int uiWidth, unsigned int uiHeight, const LoadOptions& kOptions);

private:
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};

// A run-time class record only, for type tests; no such object is ever made.
class SgRenderedCubeMap : public SgRenderedTexture {
    SG_DECLARE_RTTI
public:
    SgRenderedCubeMap() = delete;
};
