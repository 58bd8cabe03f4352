/*
 * Implements the logging renderer double. Each overridden operation builds one text line naming
 * the call and its arguments, then hands it to Record. Record appends the line to the own log and,
 * when set, to the shared log with the name prefix. Pointers become text through Describe, so
 * labels come from Label() or are handed out in the order lines are built. Bool answers come from
 * Result, getters return public fields or stored values, and a few operations also run the
 * SgRenderer base after recording. Three switches add the current states, effect contents and
 * screen-rectangle details to lines.
 */
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

#include <cstdarg>
#include <cstdio>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

SG_IMPLEMENT_RTTI(RecordingRenderer, SgRenderer);

namespace {

// Formats into a fixed 512-byte buffer. vsnprintf cuts longer output to 511 characters and still
// ends it with a null, so the returned string is at most that long. The attribute lets the
// compiler check each format string against its arguments.
std::string Format(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pcFormat, ...) {
    char acBuffer[512];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    vsnprintf(acBuffer, sizeof(acBuffer), pcFormat, kArgs);
    va_end(kArgs);
    return acBuffer;
}

std::string Bool(bool bValue) { return bValue ? "true" : "false"; }

// %g gives the short form tests can type in expected lines: 1.0f becomes "1", 0.5f becomes "0.5"
// and 1e-7f becomes "1e-07".
std::string Number(float fValue) { return Format("%g", static_cast<double>(fValue)); }

}  // namespace

// The shared vector is not owned here, so it must still exist when the renderer is destroyed.
RecordingRenderer::~RecordingRenderer() {
    if (m_pkSharedLog) m_pkSharedLog->push_back(m_kName + ": ~RecordingRenderer");
}

// Swapping moves the lines out without copying and leaves m_kLog empty, so consecutive TakeLog
// calls return separate stretches of the call history.
std::vector<std::string> RecordingRenderer::TakeLog() {
    std::vector<std::string> kLog;
    kLog.swap(m_kLog);
    return kLog;
}

// A label from Label() wins; an unknown non-null pointer gets the next "objN" and keeps it.
// Example: pointer A gives "obj1", A again gives "obj1", then B gives "obj2". The counter only
// rises, so a later Label() on A replaces "obj1" but that number is not handed out again.
// Numbering follows the order of Describe calls, so the order in which a line describes its
// arguments decides which number each object gets.
std::string RecordingRenderer::Describe(const void* pvObject) {
    if (!pvObject) return "null";
    auto kFound = m_kLabels.find(pvObject);
    if (kFound != m_kLabels.end()) return kFound->second;
    std::string kLabel = "obj" + std::to_string(m_uiNextAutoLabel++);
    m_kLabels[pvObject] = kLabel;
    return kLabel;
}

// Const so that the const getters can log, which works because m_kLog is mutable. The own log gets
// the bare line; the shared log gets the same line after the name and ": ".
void RecordingRenderer::Record(const std::string& kLine) const {
    m_kLog.push_back(kLine);
    if (m_pkSharedLog) m_pkSharedLog->push_back(m_kName + ": " + kLine);
}

// An operation with no SetResult entry answers true; otherwise it answers its stored value.
// Example: after SetResult("DisplayFrame", false), DisplayFrame returns false while BeginFrame
// still returns true. Keys must match the exact operation names passed below.
bool RecordingRenderer::Result(const std::string& kOperation) const {
    auto kFound = m_kResults.find(kOperation);
    return kFound == m_kResults.end() || kFound->second;
}

std::string RecordingRenderer::Text(const SgPoint3& kPoint) {
    return "(" + Number(kPoint.x) + "," + Number(kPoint.y) + "," + Number(kPoint.z) + ")";
}

// Rotation entries are written row by row, with a comma before each entry but the first. An
// identity rotation, zero translation and scale 1 give "R(1,0,0,0,1,0,0,0,1) T(0,0,0) S1".
std::string RecordingRenderer::Text(const SgTransform& kTransform) {
    const SgMatrix3& kRotate = kTransform.m_Rotate;
    std::string kText = "R(";
    for (int iRow = 0; iRow < 3; ++iRow) {
        for (int iColumn = 0; iColumn < 3; ++iColumn) {
            if (iRow || iColumn) kText += ",";
            kText += Number(kRotate.GetEntry(iRow, iColumn));
        }
    }
    return kText + ") T" + Text(kTransform.m_Translate) + " S" + Number(kTransform.m_fScale);
}

// A bound centred at the origin with radius 2 gives "B(0,0,0)r2".
std::string RecordingRenderer::Text(const SgBound& kBound) {
    return "B" + Text(kBound.m_kCenter) + "r" + Number(kBound.m_fRadius);
}

// bHasSkin separates operations that take a skin argument from those that do not. With it, a null
// skin still shows as ", null"; without it, the skin slot is absent. The data is described before
// the skin, so a new data pointer gets the lower automatic number.
std::string RecordingRenderer::DrawLine(const char* pcOperation, const void* pvData, const SgSkinInstance* pkSkin,
                                        bool bHasSkin, const SgTransform& kWorld, const SgBound& kWorldBound) {
    std::string kLine = std::string(pcOperation) + "(" + Describe(pvData);
    if (bHasSkin) kLine += ", " + Describe(pkSkin);
    kLine += ", " + Text(kWorld) + ", " + Text(kWorldBound) + ")";
    return kLine + DrawStates();
}

// Returns an empty string unless SetLogDrawStates is on. The state objects come from the base
// renderer's current state. Describing them gives them automatic labels, which shifts the numbers
// later objects receive.
std::string RecordingRenderer::DrawStates() {
    if (!m_bLogDrawStates) return "";
    const std::string kEffects =
        m_bLogEffectContents ? EffectContents(GetCurrentEffectState()) : Describe(GetCurrentEffectState());
    return " with " + Describe(GetCurrentPropertyState()) + ", " + kEffects;
}

// Each list is walked through m_pkNext until null, so an empty list prints as "lights[]". The
// environment and fog maps are single pointers, shown as "null" when absent.
std::string RecordingRenderer::EffectContents(const SgDynamicEffectState* pkEffects) {
    if (!pkEffects) return "null";
    auto List = [this](const char* pcName, const SgDynamicEffectState::ListItem* pkItem) {
        std::string kText = std::string(pcName) + "[";
        for (bool bFirst = true; pkItem; pkItem = pkItem->m_pkNext, bFirst = false) {
            if (!bFirst) kText += ",";
            kText += Describe(pkItem->m_pkEffect);
        }
        return kText + "]";
    };
    return "{" + List("lights", pkEffects->GetLightList()) + " " +
           List("projlights", pkEffects->GetProjectedLightList()) + " " +
           List("shadows", pkEffects->GetProjectedShadowList()) + " " +
           List("envmaps", pkEffects->GetEnvironmentMapList()) + " env=" + Describe(pkEffects->GetEnvironmentMap()) +
           " fog=" + Describe(pkEffects->GetFogMap()) + "}";
}

const char* RecordingRenderer::GetDisplayModeValue() const {
    Record("GetDisplayModeValue()");
    return "";
}

unsigned int RecordingRenderer::GetFlags() const {
    Record("GetFlags()");
    return m_uiFlags;
}

const SgPixelFormat* RecordingRenderer::FindTextureFormat(unsigned int uiPixelLayout, unsigned int uiMipMapMode,
                                                          unsigned int uiAlphaFormat) {
    // Always returns null, whatever the arguments.
    Record(Format("FindTextureFormat(%u, %u, %u)", uiPixelLayout, uiMipMapMode, uiAlphaFormat));
    return nullptr;
}

// The line is recorded before the base check runs, so any renderer calls the base makes appear
// after it in the log. The returned value is the base's.
unsigned int RecordingRenderer::CheckRenderStates(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) {
    Record("CheckRenderStates(" + Describe(pkProperties) + ", " + Describe(pkEffects) + ")");
    return SgRenderer::CheckRenderStates(pkProperties, pkEffects);
}

bool RecordingRenderer::SetRenderTarget(SgRenderedTexture* pkTarget) {
    Record("SetRenderTarget(" + Describe(pkTarget) + ")");
    return Result("SetRenderTarget");
}

bool RecordingRenderer::DisplayFrame() {
    Record("DisplayFrame()");
    return Result("DisplayFrame");
}

bool RecordingRenderer::ClearBuffer(const SgRect<float>* pkViewport, unsigned int uiFlags) {
    // The viewport is printed as left, right, top, bottom rather than position and size. Left 0,
    // right 1, top 1, bottom 0 with flags 7 gives "ClearBuffer((0,1,1,0), 7)".
    const std::string kRect = pkViewport ? "(" + Number(pkViewport->m_left) + "," + Number(pkViewport->m_right) + "," +
                                               Number(pkViewport->m_top) + "," + Number(pkViewport->m_bottom) + ")"
                                         : "null";
    Record("ClearBuffer(" + kRect + Format(", %u)", uiFlags));
    return Result("ClearBuffer");
}

bool RecordingRenderer::GetStateOption() const {
    Record("GetStateOption()");
    return m_bStateOption;
}

// Stores the option for GetStateOption and answers true without consulting SetResult.
bool RecordingRenderer::SetStateOption(bool bOption) {
    Record("SetStateOption(" + Bool(bOption) + ")");
    m_bStateOption = bOption;
    return true;
}

bool RecordingRenderer::UseWBuffer(bool bWBuffer) {
    Record("UseWBuffer(" + Bool(bWBuffer) + ")");
    return SgRenderer::UseWBuffer(bWBuffer);
}

// The screen getters return the public fields, which tests may change. RenderScreenTexture also
// uses the width and height to place rectangles.
unsigned int RecordingRenderer::GetScreenWidth() const {
    Record("GetScreenWidth()");
    return m_uiScreenWidth;
}

unsigned int RecordingRenderer::GetScreenHeight() const {
    Record("GetScreenHeight()");
    return m_uiScreenHeight;
}

unsigned int RecordingRenderer::GetScreenBitDepth() const {
    Record("GetScreenBitDepth()");
    return m_uiScreenBitDepth;
}

// Records the rectangle, printed in the same left, right, top, bottom order, and returns no pixel
// data.
SgPixelData* RecordingRenderer::TakeScreenShot(const SgRect<int>* pkRect) {
    const std::string kRect =
        pkRect ? Format("(%d,%d,%d,%d)", pkRect->m_left, pkRect->m_right, pkRect->m_top, pkRect->m_bottom) : "null";
    Record("TakeScreenShot(" + kRect + ")");
    return nullptr;
}

void RecordingRenderer::Blt(SgBltSource* pkSource, const SgRect<int>* pkSourceRect, int iX, int iY) {
    const std::string kRect = pkSourceRect ? Format("(%d,%d,%d,%d)", pkSourceRect->m_left, pkSourceRect->m_right,
                                                    pkSourceRect->m_top, pkSourceRect->m_bottom)
                                           : "null";
    Record("Blt(" + Describe(pkSource) + ", " + kRect + Format(", %d, %d)", iX, iY));
}

void RecordingRenderer::SetDepthClear(float fValue) { Record("SetDepthClear(" + Number(fValue) + ")"); }

void RecordingRenderer::SetBackgroundColor(const SgColor& kColor) {
    Record("SetBackgroundColor(" + Number(kColor.r) + "," + Number(kColor.g) + "," + Number(kColor.b) + ")");
}

void RecordingRenderer::SetStencilClear(unsigned int uiValue) { Record(Format("SetStencilClear(%u)", uiValue)); }

// Starts at 1 and afterwards holds whatever SetMaxFogValue last stored.
float RecordingRenderer::GetMaxFogValue() const {
    Record("GetMaxFogValue()");
    return m_fMaxFogValue;
}

void RecordingRenderer::SetMaxFogValue(float fValue) {
    Record("SetMaxFogValue(" + Number(fValue) + ")");
    m_fMaxFogValue = fValue;
}

bool RecordingRenderer::PrecacheTexture(SgTexture* pkTexture, unsigned int uiFirst, unsigned int uiSecond) {
    Record("PrecacheTexture(" + Describe(pkTexture) + Format(", %u, %u)", uiFirst, uiSecond));
    return Result("PrecacheTexture");
}

void RecordingRenderer::PurgeAllTextures(bool bPurgeLocked) { Record("PurgeAllTextures(" + Bool(bPurgeLocked) + ")"); }

void RecordingRenderer::PurgeTexture(SgTexture* pkTexture) { Record("PurgeTexture(" + Describe(pkTexture) + ")"); }

// Stored so that GetTextureBudget returns it; the budget starts at 0.
void RecordingRenderer::SetTextureBudget(unsigned int uiBudget) {
    Record(Format("SetTextureBudget(%u)", uiBudget));
    m_uiTextureBudget = uiBudget;
}

unsigned int RecordingRenderer::GetTextureBudget() const {
    Record("GetTextureBudget()");
    return m_uiTextureBudget;
}

// Records, then passes to the base so that the batch state still changes as the base defines.
void RecordingRenderer::SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) {
    Record("SetBatchState(" + Describe(pkProperties) + ", " + Describe(pkEffects) + ")");
    SgRenderer::SetBatchState(pkProperties, pkEffects);
}

void RecordingRenderer::FlushBatch() { Record("FlushBatch()"); }

// Batch lines are recorded before the base batches the shape. The Render operations below only
// record and draw nothing.
void RecordingRenderer::BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                      const SgBound& kWorldBound) {
    Record(DrawLine("BatchTriShape", pkData, pkSkin, true, kWorld, kWorldBound));
    SgRenderer::BatchTriShape(pkData, pkSkin, kWorld, kWorldBound);
}

void RecordingRenderer::BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                       const SgBound& kWorldBound) {
    Record(DrawLine("BatchTriStrips", pkData, pkSkin, true, kWorld, kWorldBound));
    SgRenderer::BatchTriStrips(pkData, pkSkin, kWorld, kWorldBound);
}

bool RecordingRenderer::BeginFrame() {
    Record("BeginFrame()");
    return Result("BeginFrame");
}

bool RecordingRenderer::EndFrame() {
    Record("EndFrame()");
    return Result("EndFrame");
}

void RecordingRenderer::SetCameraData(const SgPoint3& kWorldLocation, const SgPoint3& kWorldDirection,
                                      const SgPoint3& kWorldUp, const SgPoint3& kWorldRight, const SgFrustum& kFrustum,
                                      const SgRect<float>& kViewport) {
    Record("SetCameraData(" + Text(kWorldLocation) + ", " + Text(kWorldDirection) + ", " + Text(kWorldUp) + ", " +
           Text(kWorldRight) + ", F(" + Number(kFrustum.m_fLeft) + "," + Number(kFrustum.m_fRight) + "," +
           Number(kFrustum.m_fTop) + "," + Number(kFrustum.m_fBottom) + "," + Number(kFrustum.m_fNear) + "," +
           Number(kFrustum.m_fFar) + "), V(" + Number(kViewport.m_left) + "," + Number(kViewport.m_right) + "," +
           Number(kViewport.m_top) + "," + Number(kViewport.m_bottom) + "))");
}

// Only records; nothing is forwarded to the base renderer.
void RecordingRenderer::RenderTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                       const SgBound& kWorldBound) {
    Record(DrawLine("RenderTriShape", pkData, pkSkin, true, kWorld, kWorldBound));
}

void RecordingRenderer::RenderTriangles(SgTrianglesData* pkData, const SgTransform& kWorld,
                                        const SgBound& kWorldBound) {
    Record(DrawLine("RenderTriangles", pkData, nullptr, false, kWorld, kWorldBound));
}

void RecordingRenderer::RenderTriStrip(SgTriStripData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) {
    Record(DrawLine("RenderTriStrip", pkData, nullptr, false, kWorld, kWorldBound));
}

void RecordingRenderer::RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                        const SgBound& kWorldBound) {
    Record(DrawLine("RenderTriStrips", pkData, pkSkin, true, kWorld, kWorldBound));
}

void RecordingRenderer::RenderParticles(SgParticlesData* pkData, const SgTransform& kWorld,
                                        const SgBound& kWorldBound) {
    Record(DrawLine("RenderParticles", pkData, nullptr, false, kWorld, kWorldBound));
}

void RecordingRenderer::RenderLines(SgLinesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) {
    Record(DrawLine("RenderLines", pkData, nullptr, false, kWorld, kWorldBound));
}

// Screen polygons carry no transform or bound, so the line shows only the object and, when
// enabled, the draw states.
void RecordingRenderer::RenderScreenPolygon(SgScreenPolygon* pkPolygon) {
    Record("RenderScreenPolygon(" + Describe(pkPolygon) + ")" + DrawStates());
}

void RecordingRenderer::RenderScreenTexture(SgScreenTexture* pkTexture) {
    std::string kLine = "RenderScreenTexture(" + Describe(pkTexture) + ")" + DrawStates();
    // Details are added only when SetLogScreenRects is on and a texture is given. A texture
    // without a texturing property shows "tex=null".
    if (m_bLogScreenRects && pkTexture) {
        const SgTexturingProperty* pkProperty = pkTexture->GetTexturingProperty();
        kLine += " tex=" + Describe(pkProperty ? pkProperty->GetBaseTexture() : nullptr);
        for (unsigned int i = 0; i < pkTexture->GetNumScreenRects(); ++i) {
            const SgScreenTexture::ScreenRect& kRect = *pkTexture->GetScreenRect(i);
            int iX = 0, iY = 0;
            // The position comes from the texture's wrapping rule applied to this renderer's
            // m_uiScreenWidth and m_uiScreenHeight, so changing those fields moves the logged x
            // and y.
            SgScreenTexture::GetWrappedPosition(kRect, m_uiScreenWidth, m_uiScreenHeight, iX, iY);
            // Each rectangle prints as wrapped x,y, pixel width x height, texture left,top, then
            // the colour, for example "[10,20 32x16 at 0,0 rgba(1,1,1,1)]".
            kLine += Format(" [%d,%d %ux%u at %u,%u rgba(", iX, iY, kRect.m_usPixWidth, kRect.m_usPixHeight,
                            kRect.m_usTexLeft, kRect.m_usTexTop) +
                     Number(kRect.m_kColor.r) + "," + Number(kRect.m_kColor.g) + "," + Number(kRect.m_kColor.b) + "," +
                     Number(kRect.m_kColor.a) + ")]";
        }
    }
    Record(kLine);
}

void RecordingRenderer::SetCullPlaneMask(unsigned int uiFirst, unsigned int uiSecond, unsigned int uiThird,
                                         unsigned int uiMask) {
    // The mask is printed in hex with at least two digits: 5 prints as 0x05 and 255 as 0xFF.
    Record(Format("SetCullPlaneMask(%u, %u, %u, 0x%02X)", uiFirst, uiSecond, uiThird, uiMask));
}

void RecordingRenderer::PurgeGeometryData(SgGeometryData* pkData) {
    Record("PurgeGeometryData(" + Describe(pkData) + ")");
}

void RecordingRenderer::PurgeMaterial(SgMaterialProperty* pkMaterial) {
    Record("PurgeMaterial(" + Describe(pkMaterial) + ")");
}

void RecordingRenderer::PurgeEffect(SgDynamicEffect* pkEffect) { Record("PurgeEffect(" + Describe(pkEffect) + ")"); }

void RecordingRenderer::ReleaseScreenTexture(SgScreenTexture* pkTexture) {
    Record("ReleaseScreenTexture(" + Describe(pkTexture) + ")");
}

void RecordingRenderer::PurgeSkinPartition(SgSkinPartition* pkPartition) {
    Record("PurgeSkinPartition(" + Describe(pkPartition) + ")");
}

void RecordingRenderer::PurgeSkinInstance(SgSkinInstance* pkSkin) {
    Record("PurgeSkinInstance(" + Describe(pkSkin) + ")");
}

void RecordingRenderer::PurgeScreenPolygon(SgScreenPolygon* pkPolygon) {
    Record("PurgeScreenPolygon(" + Describe(pkPolygon) + ")");
}

// The Prepare operations that return bool answer through Result; PreparePalette only records.
bool RecordingRenderer::PrepareTexture(SgSourceTexture* pkTexture) {
    Record("PrepareTexture(" + Describe(pkTexture) + ")");
    return Result("PrepareTexture");
}

bool RecordingRenderer::PrepareRenderedTexture(SgRenderedTexture* pkTexture) {
    Record("PrepareRenderedTexture(" + Describe(pkTexture) + ")");
    return Result("PrepareRenderedTexture");
}

void RecordingRenderer::PreparePalette(SgPalette* pkPalette) { Record("PreparePalette(" + Describe(pkPalette) + ")"); }

bool RecordingRenderer::PrepareBltSource(SgBltSource* pkSource) {
    Record("PrepareBltSource(" + Describe(pkSource) + ")");
    return Result("PrepareBltSource");
}
