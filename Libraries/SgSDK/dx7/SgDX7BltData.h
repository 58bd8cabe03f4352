#pragma once
// A renderer's copy of a blit source: an offscreen system-memory surface holding the image in the
// default framebuffer's pixel format, ready to be blitted onto the back buffer.
#include "Libraries/SgSDK/render/SgBltSource.h"

class IDirectDrawSurface7;
class SgDX7Renderer;

class SgDX7BltData : public SgBltSource::RendererData {
public:
    // Appends itself to the blit source's chain and makes the surface (none when the image cannot
    // be had, converted or stored).
    SgDX7BltData(SgBltSource* pkSource, SgDX7Renderer* pkRenderer);
    // Releases the surface. Whoever destroys an entry unlinks it first.
    ~SgDX7BltData() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    SgDX7Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirectDrawSurface7* GetSurface() const { return m_pkSurface; }

    // The data of this renderer in the blit source's chain, or null.
    static SgDX7BltData* Find(const SgBltSource* pkSource, const SgDX7Renderer* pkRenderer);

private:
    void MakeSurface();

    SgDX7Renderer* m_pkRenderer;
    IDirectDrawSurface7* m_pkSurface = nullptr;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
};
