#pragma once
// The engine's abstract renderer: one object that owns a drawing device and receives everything
// the engine draws. Cameras hand it their view and ask it to clear, draw and present; geometry
// calls its draw operations; accumulators defer blended objects and draw them through it later;
// textures, palettes and blit sources ask every renderer to prepare its device data for them, and
// objects that a renderer may cache data for tell every renderer when they die (SgRendererList).
//
// Operations marked abstract are the concrete renderer's; the others give the base behaviour,
// which a concrete renderer replaces where it keeps the state itself.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgFrustum.h"
#include "Libraries/SgSDK/render/SgRect.h"
#include "Libraries/vesksupport2/CVeskArray.h"

class SgAccumulator;
class SgAVObject;
class SgBltSource;
class SgBound;
class SgCamera;
class SgDynamicEffect;
class SgDynamicEffectState;
class SgGeometryData;
class SgLinesData;
class SgMaterialProperty;
class SgPalette;
class SgParticlesData;
class SgPixelData;
class SgPixelFormat;
class SgPoint3;
class SgPropertyState;
class SgRenderedCubeMap;
class SgRenderedTexture;
class SgScreenPolygon;
class SgScreenTexture;
class SgSkinInstance;
class SgSkinPartition;
class SgSourceCubeMap;
class SgSourceTexture;
class SgTexture;
class SgTransform;
class SgTrianglesData;
class SgTriShapeData;
class SgTriStripData;
class SgTriStripsData;

class SgRenderer : public SgObject {
    SG_DECLARE_RTTI
public:
    // Buffers named by ClearBuffer's flags.
    enum ClearFlags : unsigned int {
        CLEAR_BACKBUFFER = 1,
        CLEAR_STENCIL = 2,
        CLEAR_ZBUFFER = 4,
        CLEAR_ALL = 7,
    };
    // What CheckRenderStates reports in the base: the base cannot show any state.
    static constexpr unsigned int UNSUPPORTED_RENDER_STATES = 0x800000;

    // Leaves the renderer list, then lets go of the render targets, the current states and the
    // accumulator.
    ~SgRenderer() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // ---- Device and display.

    // What the concrete renderer says of its current device: the Direct3D 7 renderer gives the
    // device description's name (a 32-bit value could not hold it).
    virtual const char* GetDisplayModeValue() const = 0;
    // The capability flag word; its bits are the concrete renderer's.
    virtual unsigned int GetFlags() const = 0;
    // The device pixel format for a texture with these load options (pixel layout, mipmap mode,
    // alpha format); null when none fits.
    virtual const SgPixelFormat* FindTextureFormat(unsigned int uiPixelLayout, unsigned int uiMipMapMode,
                                                   unsigned int uiAlphaFormat) = 0;
    // The render-state features the renderer cannot show for these states, as a bit set.
    virtual unsigned int CheckRenderStates(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects);
    // Later drawing goes into the texture's device surface, or into the back buffer for null;
    // false while a frame is open or when the texture has no data for this renderer.
    virtual bool SetRenderTarget(SgRenderedTexture* pkTarget) = 0;
    virtual bool DisplayFrame() = 0;
    // Clears the viewport (fractions of the target, y upwards; null for all of it) in the buffers
    // named by the flags (ClearFlags).
    virtual bool ClearBuffer(const SgRect<float>* pkViewport, unsigned int uiFlags) = 0;
    virtual bool GetStateOption() const;
    // False in the base, which keeps no option.
    virtual bool SetStateOption(bool bOption);
    // Asks for w-buffering (true) or plain depth buffering (false); the result says whether the
    // request holds. The base only has plain depth buffering.
    virtual bool UseWBuffer(bool bWBuffer);
    virtual unsigned int GetScreenWidth() const = 0;
    virtual unsigned int GetScreenHeight() const = 0;
    virtual unsigned int GetScreenBitDepth() const = 0;
    // New pixel data holding the rectangle of the back buffer (inclusive pixel edges, clipped to
    // the target; null for all); null when the rectangle starts outside or the buffer cannot be
    // read.
    virtual SgPixelData* TakeScreenShot(const SgRect<int>* pkRect) = 0;
    // Copies the blit source (or the rectangle of it) to the back buffer at pixel position x, y.
    virtual void Blt(SgBltSource* pkSource, const SgRect<int>* pkSourceRect, int iX, int iY) = 0;
    virtual void SetDepthClear(float fValue);
    virtual void SetBackgroundColor(const SgColor& kColor) = 0;
    virtual void SetStencilClear(unsigned int uiValue);
    virtual float GetMaxFogValue() const;
    virtual void SetMaxFogValue(float fValue);

    // ---- Texture memory.

    virtual bool PrecacheTexture(SgTexture* pkTexture, unsigned int uiFirst, unsigned int uiSecond) = 0;
    virtual void PurgeAllTextures(bool bPurgeLocked) = 0;
    virtual void PurgeTexture(SgTexture* pkTexture) = 0;
    // False in the base, which keeps no figures.
    virtual bool GetTextureMemory(unsigned int& ruiTotal, unsigned int& ruiAvailable);
    virtual bool GetTextureStatistics(unsigned int& ruiFirst, unsigned int& ruiSecond, unsigned int& ruiThird,
                                      unsigned int& ruiFourth, unsigned int& ruiFifth, unsigned int& ruiSixth);
    virtual int GetTextureManagerFlags() const;
    virtual void SetTextureBudget(unsigned int uiBudget) = 0;
    virtual unsigned int GetTextureBudget() const = 0;
    // Texture-manager settings that no renderer of this system keeps: refused, and read as 0.
    virtual bool SetTextureManagerOptions(unsigned int uiFirst, unsigned int uiSecond, unsigned int uiThird,
                                          unsigned int uiFourth, unsigned int uiFifth);
    virtual void GetTextureManagerOption(unsigned int& ruiValue);

    // ---- Batching.

    // The states become the current property and effect state.
    virtual void SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects);
    // Nothing to draw in the base: it batches nothing.
    virtual void FlushBatch();
    // The base draws at once.
    virtual void BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                               const SgBound& kWorldBound);
    virtual void BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                const SgBound& kWorldBound);

    // ---- Frames and drawing.

    // True in the base, which has no device frame to open or close.
    virtual bool BeginFrame();
    virtual bool EndFrame();
    // View and projection for the following draw calls; the viewport becomes the drawing area.
    virtual void SetCameraData(const SgPoint3& kWorldLocation, const SgPoint3& kWorldDirection,
                               const SgPoint3& kWorldUp, const SgPoint3& kWorldRight, const SgFrustum& kFrustum,
                               const SgRect<float>& kViewport) = 0;
    virtual void RenderTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                const SgBound& kWorldBound) = 0;
    virtual void RenderTriangles(SgTrianglesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) = 0;
    virtual void RenderTriStrip(SgTriStripData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) = 0;
    virtual void RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                 const SgBound& kWorldBound) = 0;
    virtual void RenderParticles(SgParticlesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) = 0;
    virtual void RenderLines(SgLinesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) = 0;
    virtual void RenderScreenPolygon(SgScreenPolygon* pkPolygon) = 0;
    virtual void RenderScreenTexture(SgScreenTexture* pkTexture) = 0;
    // The camera planes the next object's bound is not wholly inside (6 bits); callers pass three
    // zeros before the mask.
    virtual void SetCullPlaneMask(unsigned int uiFirst, unsigned int uiSecond, unsigned int uiThird,
                                  unsigned int uiMask) = 0;
    virtual bool IsCullPlaneMaskUsed() const;

    // ---- Forgetting device data of objects that die. Nothing in the base.

    virtual void PurgeGeometryData(SgGeometryData* pkData);
    virtual void PurgeMaterial(SgMaterialProperty* pkMaterial);
    virtual void PurgeEffect(SgDynamicEffect* pkEffect);
    virtual void ReleaseScreenTexture(SgScreenTexture* pkTexture);
    virtual void PurgeSkinPartition(SgSkinPartition* pkPartition);
    virtual void PurgeSkinInstance(SgSkinInstance* pkSkin);
    virtual void PurgeScreenPolygon(SgScreenPolygon* pkPolygon);

    // ---- Preparing device data.

    // Makes the texture's device data unless it already has some.
    virtual bool PrepareTexture(SgSourceTexture* pkTexture) = 0;
    // Makes a device render target of the texture's size; false on failure.
    virtual bool PrepareRenderedTexture(SgRenderedTexture* pkTexture) = 0;
    // Cube maps are never made in this system: refused.
    virtual bool PrepareSourceCubeMap(SgSourceCubeMap* pkCubeMap);
    virtual bool PrepareRenderedCubeMap(SgRenderedCubeMap* pkCubeMap);
    virtual void PreparePalette(SgPalette* pkPalette) = 0;
    // True in the base, which needs no device data for blitting.
    virtual bool PrepareBltSource(SgBltSource* pkSource);

    // ---- Current state for the next draw call.

    SgAccumulator* GetAccumulator() const { return m_spAccumulator; }
    void SetAccumulator(SgAccumulator* pkAccumulator);
    SgPropertyState* GetCurrentPropertyState() const { return m_spPropertyState; }
    void SetCurrentPropertyState(SgPropertyState* pkState);
    SgDynamicEffectState* GetCurrentEffectState() const { return m_spEffectState; }
    void SetCurrentEffectState(SgDynamicEffectState* pkState);

    // Draws an object that an accumulator took earlier, through the object's own draw path with
    // its own states and no accumulator (so that it cannot be taken again); the accumulator and
    // the current states are as before afterwards, whatever the draw path set.
    void RenderDeferredObject(SgCamera* pkCamera, SgAVObject* pkObject);

    // ---- Render targets.

    // Pushes the texture and makes it the target; the result is SetRenderTarget's.
    bool PushRenderTarget(SgRenderedTexture* pkTarget);
    // Removes the top target and makes the one below it (or the back buffer) the target again;
    // returns the removed one, null when the stack is empty.
    SgRenderedTexture* PopRenderTarget();
    int GetRenderTargetCount() const { return m_kRenderTargets.GetCount(); }
    SgRenderedTexture* GetCurrentRenderTarget() const;

protected:
    // Enters the renderer at the end of the renderer list.
    SgRenderer();

private:
    friend class SgRendererList;

    SgPointer<SgAccumulator> m_spAccumulator;
    SgPointer<SgPropertyState> m_spPropertyState;
    SgPointer<SgDynamicEffectState> m_spEffectState;
    CVeskArray<SgRenderedTexture*> m_kRenderTargets;
    // The renderer list's link.
    SgRenderer* m_pkNextRenderer = nullptr;
};
