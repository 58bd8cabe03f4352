/*
 * Implements a Direct3D 7 device on OpenGL by recording state and translating it into GL work at
 * each draw. The Set and Get calls only store values in plain arrays and members: render states,
 * stage states, transforms, lights, material, viewport and bound textures. Each draw goes through
 * Draw, which builds a shader key from the state and vertex format, gets a program from the cache,
 * then applies fixed GL state, uniforms, textures and vertex data in that order. The device holds
 * one reference each on its DirectDraw object and its render target, and uses the DirectDraw
 * object's context for every GL call. Draws must fall between BeginScene and EndScene.
 */
#include "platform/d3d7/GLDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3d7/GLDirectDraw.h"
#include "platform/d3d7/GLPixelFormat.h"
#include "platform/d3d7/GLProgramCache.h"
#include "platform/d3d7/GLSamplerCache.h"
#include "platform/d3d7/GLShaderGenerator.h"
#include "platform/d3d7/GLSurface.h"
#include "platform/d3d7/GLVertexBuffer.h"

namespace {

// Used as the start value of every transform and as the fallback result of Inverse.
D3DMATRIX Identity() {
    D3DMATRIX matrix;
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

// Row-vector product: a point goes through a, then b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    // Each entry is row r of a dotted with column c of b, so Multiply(world, view) maps object
    // space to camera space.
    D3DMATRIX result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            result.m[r][c] = sum;
        }
    return result;
}

// Inverse by cofactors; a singular matrix gives the identity.
D3DMATRIX Inverse(const D3DMATRIX& matrix) {
    // Reads the matrix as 16 floats in row-major order, element (r, c) at m[4 * r + c].
    const float* m = &matrix.m[0][0];
    float inv[16];
    // Each inv entry is a signed 3x3 cofactor stored in transposed place (the adjugate), so
    // dividing by the determinant gives the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing the cofactors of m[0]..m[3] that already sit in inv[0],
    // inv[4], inv[8] and inv[12].
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exactly zero determinant takes the identity; a nearly singular matrix still divides.
    if (determinant == 0.0f)
        return Identity();
    D3DMATRIX result;
    for (int i = 0; i < 16; ++i)
        (&result.m[0][0])[i] = inv[i] / determinant;
    return result;
}

// Multiplies the row vector (x, y, z, w) by m: w = 1 keeps the translation row (points), w = 0
// drops it (directions), as ApplyUniforms uses for light positions and directions.
void Transform(const D3DVECTOR& v, float w, const D3DMATRIX& m, float out[4]) {
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + w * m.m[3][c];
}

// Splits a 32-bit ARGB word into RGBA floats in 0..1; for example 0x80FF0000 gives (1, 0, 0,
// 128/255 ≈ 0.502).
void ColorFromARGB(uint32_t argb, float out[4]) {
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = (argb >> 24) / 255.0f;
}

// D3DCMP_ALWAYS and any unknown value both become GL_ALWAYS, so a bad render state passes every
// test instead of failing.
GLenum CompareFunction(uint32_t value) {
    switch (value) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Unknown factors map to GL_ONE; ApplyFixedState turns the BOTHSRCALPHA and BOTHINVSRCALPHA source
// modes into a source and destination pair before calling this.
GLenum BlendFactor(uint32_t value) {
    switch (value) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// Direct3D's saturating INCRSAT and DECRSAT match GL's clamping INCR and DECR, while its wrapping
// INCR and DECR match GL's *_WRAP; unknown values keep the stencil.
GLenum StencilOperation(uint32_t value) {
    switch (value) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// The operations the generated programs handle: the contiguous range from DISABLE to
// BLENDCURRENTALPHA plus two modulate-add operations. Anything else fails ValidateDevice and ends
// the stage chain in BuildKey.
bool SupportedOp(uint32_t op) {
    return (op >= D3DTOP_DISABLE && op <= D3DTOP_BLENDCURRENTALPHA) || op == D3DTOP_MODULATEALPHA_ADDCOLOR ||
           op == D3DTOP_MODULATECOLOR_ADDALPHA;
}

// COLOR1 and COLOR2 pick the vertex's diffuse or specular colour; MATERIAL and any unknown value
// read the material.
GLMaterialSource Source(uint32_t value) {
    switch (value) {
    case D3DMCS_COLOR1: return GLMaterialSource::Color1;
    case D3DMCS_COLOR2: return GLMaterialSource::Color2;
    default: return GLMaterialSource::Material;
    }
}

// D3DFOG_NONE and unknown values give None, which BuildKey treats as no formula for that fog mode.
GLFogFormula Formula(uint32_t value) {
    switch (value) {
    case D3DFOG_EXP: return GLFogFormula::Exp;
    case D3DFOG_EXP2: return GLFogFormula::Exp2;
    case D3DFOG_LINEAR: return GLFogFormula::Linear;
    default: return GLFogFormula::None;
    }
}

}  // namespace

// Both references taken here are released in the destructor, which also runs for a device whose
// Initialise failed.
GLDevice::GLDevice(GLDirectDraw* pkDirectDraw, GLSurface* pkTarget)
    : m_pkDirectDraw(pkDirectDraw), m_pkTarget(pkTarget) {
    m_pkDirectDraw->AddRef();
    m_pkTarget->AddRef();
}

// On a failed Initialise the new object is dropped with Release rather than delete, and the caller
// gets null.
GLDevice* GLDevice::Create(GLDirectDraw* pkDirectDraw, GLSurface* pkTarget) {
    GLDevice* device = new GLDevice(pkDirectDraw, pkTarget);
    if (!device->Initialise()) {
        device->Release();
        return nullptr;
    }
    return device;
}

// The context must be current before the caches are made or any GL object is generated, because
// they all belong to the DirectDraw object's context.
bool GLDevice::Initialise() {
    if (!m_pkDirectDraw->Context().MakeCurrent())
        return false;
    const GLFunctions& gl = m_pkDirectDraw->GL();
    m_spPrograms = std::make_unique<GLProgramCache>(gl);
    m_spSamplers = std::make_unique<GLSamplerCache>(gl);
    gl.GenVertexArrays(1, &m_uiVertexArray);
    gl.GenBuffers(1, &m_uiVertexBuffer);
    gl.GenBuffers(1, &m_uiIndexBuffer);
    // Stages without a texture read opaque black.
    gl.GenTextures(1, &m_uiBlackTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_uiBlackTexture);
    const uint32_t black = 0xFF000000u;
    // A single BGRA texel: alpha 255, colour channels zero.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &black);
    // MAX_LEVEL 0 keeps this one-level texture complete under any sampler, mipmapped minification
    // filters included.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // States are only recorded here; nothing reaches GL until a draw calls ApplyFixedState.
    SetDefaultStates();
    // Any GL error raised during set-up fails the whole device.
    return gl.GetError() == GL_NO_ERROR;
}

// Writes Direct3D 7's start values for the states this device reads; states not written here keep
// whatever value the arrays already hold.
void GLDevice::SetDefaultStates() {
    uint32_t* rs = m_auiRenderStates;
    // Depth testing starts on only when the target has a depth buffer.
    rs[D3DRENDERSTATE_ZENABLE] = m_pkTarget->HasDepth() ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
    const float one = 1.0f;
    // Float states live as their bit pattern in the uint32 slot, the same way SetRenderState
    // receives them; StateFloat reads them back.
    std::memcpy(&rs[D3DRENDERSTATE_FOGEND], &one, sizeof one);
    std::memcpy(&rs[D3DRENDERSTATE_FOGDENSITY], &one, sizeof one);
    rs[D3DRENDERSTATE_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRENDERSTATE_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRENDERSTATE_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRENDERSTATE_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRENDERSTATE_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRENDERSTATE_CLIPPING] = 1;
    rs[D3DRENDERSTATE_LIGHTING] = 1;
    rs[D3DRENDERSTATE_COLORVERTEX] = 1;
    rs[D3DRENDERSTATE_LOCALVIEWER] = 1;
    rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRENDERSTATE_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    // Only stage 0 starts enabled (colour is texture times current, alpha is the texture's); every
    // later stage starts disabled, which ends the stage chain after stage 0.
    for (uint32_t s = 0; s < D3D7_MAX_TEXTURE_STAGES; ++s) {
        uint32_t* ss = m_aauiStageStates[s];
        ss[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ss[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // By default each stage reads the texture coordinate set with its own number.
        ss[D3DTSS_TEXCOORDINDEX] = s;
        ss[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
        ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        ss[D3DTSS_MINFILTER] = D3DTFN_POINT;
        ss[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        ss[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        m_akTextureMatrices[s] = Identity();
    }
    m_kWorld = Identity();
    m_kView = Identity();
    m_kProjection = Identity();
    // The viewport covers the whole target with depth 0..1; the other fields keep the value the
    // member already has.
    m_kViewport.dwWidth = m_pkTarget->GetWidth();
    m_kViewport.dwHeight = m_pkTarget->GetHeight();
    m_kViewport.dvMaxZ = 1.0f;
}

// Textures are released first because that needs no context. GL objects are deleted only when the
// context can be made current. The caches are reset inside that branch so their GL objects also go
// while the context is current.
GLDevice::~GLDevice() {
    for (GLSurface*& texture : m_apkTextures)
        D3D7SafeRelease(texture);
    if (m_pkDirectDraw->Context().MakeCurrent()) {
        const GLFunctions& gl = m_pkDirectDraw->GL();
        m_spPrograms.reset();
        m_spSamplers.reset();
        gl.DeleteVertexArrays(1, &m_uiVertexArray);
        gl.DeleteBuffers(1, &m_uiVertexBuffer);
        gl.DeleteBuffers(1, &m_uiIndexBuffer);
        gl.DeleteTextures(1, &m_uiBlackTexture);
    }
    // The target and the DirectDraw object are released last, after every use of the DirectDraw
    // object's context.
    m_pkTarget->Release();
    m_pkDirectDraw->Release();
}

// Static, so caps can be reported without a device. Every value is fixed except the texture size
// limit, which is queried when the context can be made current and otherwise assumed to be 2048;
// it is capped at 8192 either way.
void GLDevice::FillCaps(GLDirectDraw& rkDirectDraw, D3DDEVICEDESC7* pDesc) {
    *pDesc = D3DDEVICEDESC7();
    pDesc->dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                       D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                       D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                       D3DDEVCAPS_HWRASTERIZATION;
    D3DPRIMCAPS& tri = pDesc->dpcTriCaps;
    tri.dwSize = sizeof(D3DPRIMCAPS);
    tri.dwRasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                       D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG;
    tri.dwZCmpCaps = D3DPCMPCAPS_ALL;
    tri.dwAlphaCmpCaps = D3DPCMPCAPS_ALL;
    tri.dwSrcBlendCaps = 0x7FF;
    tri.dwDestBlendCaps = 0x7FF;
    tri.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
    tri.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_ALPHAPALETTE |
                        D3DPTEXTURECAPS_PROJECTED;
    tri.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                              D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                              D3DPTFILTERCAPS_LINEARMIPLINEAR | D3DPTFILTERCAPS_MINFPOINT |
                              D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                              D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    tri.dwTextureBlendCaps = D3DPTBLENDCAPS_DECAL | D3DPTBLENDCAPS_MODULATE | D3DPTBLENDCAPS_DECALALPHA |
                             D3DPTBLENDCAPS_MODULATEALPHA | D3DPTBLENDCAPS_COPY | D3DPTBLENDCAPS_ADD;
    tri.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                               D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    // Lines report the same primitive caps as triangles.
    pDesc->dpcLineCaps = tri;
    pDesc->dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    pDesc->dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    GLint maxSize = 2048;
    if (rkDirectDraw.Context().MakeCurrent())
        rkDirectDraw.GL().GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    pDesc->dwMinTextureWidth = 1;
    pDesc->dwMinTextureHeight = 1;
    // For example, a driver limit of 16384 reports 8192, and a limit of 4096 reports 4096.
    pDesc->dwMaxTextureWidth = static_cast<uint32_t>(std::min(maxSize, 8192));
    pDesc->dwMaxTextureHeight = pDesc->dwMaxTextureWidth;
    pDesc->dwMaxTextureRepeat = 8192;
    // The aspect-ratio limit equals the width limit, so any shape within the size limit is
    // allowed.
    pDesc->dwMaxTextureAspectRatio = pDesc->dwMaxTextureWidth;
    pDesc->dwMaxAnisotropy = 1;
    pDesc->dwStencilCaps = D3DSTENCILCAPS_ALL;
    // Reports the stage count as the number of texture coordinate sets.
    pDesc->dwFVFCaps = D3D7_MAX_TEXTURE_STAGES;
    pDesc->dwTextureOpCaps = 0x3FFFF;  // disable .. modulate-alpha-add-colour
    pDesc->wMaxTextureBlendStages = D3D7_MAX_TEXTURE_STAGES;
    pDesc->wMaxSimultaneousTextures = D3D7_MAX_TEXTURE_STAGES;
    pDesc->dwMaxActiveLights = GLMaxLights;
    pDesc->dvMaxVertexW = 1e10f;
    pDesc->deviceGUID = IID_IDirect3DTnLHalDevice;
}

HRESULT GLDevice::GetCaps(D3DDEVICEDESC7* pDesc) {
    if (!pDesc)
        return DDERR_INVALIDPARAMS;
    FillCaps(*m_pkDirectDraw, pDesc);
    return D3D_OK;
}

// Walks the formats in slot order and skips compressed ones when the DirectDraw object lacks
// compressed texture support. A callback returning D3DENUMRET_CANCEL stops the walk, and the call
// still returns D3D_OK.
HRESULT GLDevice::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK pCallback, void* pContext) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    for (int slot = 0; slot < GLTextureFormatCount; ++slot) {
        const auto format = static_cast<GLFormat>(slot);
        if (GLFormatIsCompressed(format) && !m_pkDirectDraw->HasCompressedTextures())
            continue;
        DDPIXELFORMAT pixelFormat = GLFormatToDD(format);
        if (pCallback(&pixelFormat, pContext) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

// Scenes do not nest: a second BeginScene fails until EndScene.
HRESULT GLDevice::BeginScene() {
    if (m_bInScene)
        return D3DERR_SCENE_IN_SCENE;
    m_bInScene = true;
    return D3D_OK;
}

// The scene ends even when the context cannot be made current; Flush only sends queued commands
// and does not wait for them.
HRESULT GLDevice::EndScene() {
    if (!m_bInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    m_bInScene = false;
    if (m_pkDirectDraw->Context().MakeCurrent())
        m_pkDirectDraw->GL().Flush();
    return D3D_OK;
}

// Accepts only framebuffer surfaces of this DirectDraw object and ignores the flags. AddRef comes
// before Release so setting the current target again keeps it alive. The viewport is reset to
// cover the new target.
HRESULT GLDevice::SetRenderTarget(IDirectDrawSurface7* pSurface, uint32_t) {
    auto* target = dynamic_cast<GLSurface*>(pSurface);
    if (!target || target->GetKind() != GLSurface::Kind::Framebuffer || target->GetDirectDraw() != m_pkDirectDraw)
        return DDERR_INVALIDPARAMS;
    target->AddRef();
    m_pkTarget->Release();
    m_pkTarget = target;
    m_kViewport = D3DVIEWPORT7();
    m_kViewport.dwWidth = target->GetWidth();
    m_kViewport.dwHeight = target->GetHeight();
    m_kViewport.dvMaxZ = 1.0f;
    return D3D_OK;
}

// The caller gets a counted reference and must Release it.
HRESULT GLDevice::GetRenderTarget(IDirectDrawSurface7** ppSurface) {
    if (!ppSurface)
        return DDERR_INVALIDPARAMS;
    m_pkTarget->AddRef();
    *ppSurface = m_pkTarget;
    return D3D_OK;
}

// With dwCount 0 the whole viewport is cleared; otherwise each rect is clipped to the viewport.
// Buffers the target lacks are dropped from the flags, and if nothing is left the call returns
// D3D_OK without touching GL.
HRESULT GLDevice::Clear(uint32_t dwCount, const D3DRECT* pRects, uint32_t dwFlags, uint32_t dwColor, float dvZ,
                        uint32_t dwStencil) {
    if (dwCount && !pRects)
        return DDERR_INVALIDPARAMS;
    if (!m_pkDirectDraw->Context().MakeCurrent())
        return DDERR_GENERIC;
    const GLFunctions& gl = m_pkDirectDraw->GL();
    GLbitfield bits = 0;
    if (dwFlags & D3DCLEAR_TARGET)
        bits |= GL_COLOR_BUFFER_BIT;
    if ((dwFlags & D3DCLEAR_ZBUFFER) && m_pkTarget->HasDepth())
        bits |= GL_DEPTH_BUFFER_BIT;
    if ((dwFlags & D3DCLEAR_STENCIL) && m_pkTarget->HasStencil())
        bits |= GL_STENCIL_BUFFER_BIT;
    if (!bits)
        return D3D_OK;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_pkTarget->GetFramebuffer());
    // The masks are opened because glClear honours them and an earlier draw may have closed them;
    // the next draw's ApplyFixedState sets the masks it needs again.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(0xFF);
    float color[4];
    ColorFromARGB(dwColor, color);
    gl.ClearColor(color[0], color[1], color[2], color[3]);
    // The depth value is clamped into 0..1, so a dvZ of 1.5 clears to 1.
    gl.ClearDepth(std::clamp(dvZ, 0.0f, 1.0f));
    // Only the low byte of the stencil value is used.
    gl.ClearStencil(static_cast<GLint>(dwStencil & 0xFF));
    gl.Enable(GL_SCISSOR_TEST);
    // Clears stay inside the viewport, as Direct3D's do.
    const D3DRECT viewport{static_cast<int32_t>(m_kViewport.dwX), static_cast<int32_t>(m_kViewport.dwY),
                           static_cast<int32_t>(m_kViewport.dwX + m_kViewport.dwWidth),
                           static_cast<int32_t>(m_kViewport.dwY + m_kViewport.dwHeight)};
    // When no rects are given, the loop makes one pass over the viewport itself.
    const uint32_t count = dwCount ? dwCount : 1;
    for (uint32_t i = 0; i < count; ++i) {
        const D3DRECT rect = dwCount ? pRects[i] : viewport;
        // Example: with a viewport of (0, 0)-(640, 480), the rect (600, 400)-(700, 500) becomes a
        // 40x80 scissor at (600, 400); a rect wholly outside it is skipped.
        const int32_t x1 = std::max(rect.x1, viewport.x1);
        const int32_t y1 = std::max(rect.y1, viewport.y1);
        const int32_t x2 = std::min(rect.x2, viewport.x2);
        const int32_t y2 = std::min(rect.y2, viewport.y2);
        if (x1 >= x2 || y1 >= y2)
            continue;
        // With the upper-left origin window rows count from the top, as Direct3D's do.
        gl.Scissor(x1, y1, x2 - x1, y2 - y1);
        gl.Clear(bits);
    }
    // The scissor test is turned off again so later draws are not clipped by it; ApplyFixedState
    // also disables it.
    gl.Disable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// Accepts only world, view, projection and TEXTURE0..7; any other state gives DDERR_INVALIDPARAMS.
// The matrices reach GL in ApplyUniforms at the next draw.
HRESULT GLDevice::SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pMatrix) {
    if (!pMatrix)
        return DDERR_INVALIDPARAMS;
    switch (eState) {
    case D3DTRANSFORMSTATE_WORLD: m_kWorld = *pMatrix; return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW: m_kView = *pMatrix; return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION: m_kProjection = *pMatrix; return D3D_OK;
    default: break;
    }
    // For example, TEXTURE3 stores into slot 3.
    if (eState >= D3DTRANSFORMSTATE_TEXTURE0 && eState <= D3DTRANSFORMSTATE_TEXTURE7) {
        m_akTextureMatrices[eState - D3DTRANSFORMSTATE_TEXTURE0] = *pMatrix;
        return D3D_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT GLDevice::GetTransform(D3DTRANSFORMSTATETYPE eState, D3DMATRIX* pMatrix) {
    if (!pMatrix)
        return DDERR_INVALIDPARAMS;
    switch (eState) {
    case D3DTRANSFORMSTATE_WORLD: *pMatrix = m_kWorld; return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW: *pMatrix = m_kView; return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION: *pMatrix = m_kProjection; return D3D_OK;
    default: break;
    }
    if (eState >= D3DTRANSFORMSTATE_TEXTURE0 && eState <= D3DTRANSFORMSTATE_TEXTURE7) {
        *pMatrix = m_akTextureMatrices[eState - D3DTRANSFORMSTATE_TEXTURE0];
        return D3D_OK;
    }
    return DDERR_INVALIDPARAMS;
}

// Rejects empty viewports and those reaching past the target; on a 640-wide target, dwX 100 with
// dwWidth 540 passes and with dwWidth 541 fails.
HRESULT GLDevice::SetViewport(const D3DVIEWPORT7* pViewport) {
    if (!pViewport || pViewport->dwWidth == 0 || pViewport->dwHeight == 0 ||
        pViewport->dwX + pViewport->dwWidth > m_pkTarget->GetWidth() ||
        pViewport->dwY + pViewport->dwHeight > m_pkTarget->GetHeight())
        return DDERR_INVALIDPARAMS;
    m_kViewport = *pViewport;
    return D3D_OK;
}

HRESULT GLDevice::GetViewport(D3DVIEWPORT7* pViewport) {
    if (!pViewport)
        return DDERR_INVALIDPARAMS;
    *pViewport = m_kViewport;
    return D3D_OK;
}

// The material is stored until ApplyUniforms sends it at a draw whose program uses lighting.
HRESULT GLDevice::SetMaterial(const D3DMATERIAL7* pMaterial) {
    if (!pMaterial)
        return DDERR_INVALIDPARAMS;
    m_kMaterial = *pMaterial;
    return D3D_OK;
}

HRESULT GLDevice::GetMaterial(D3DMATERIAL7* pMaterial) {
    if (!pMaterial)
        return DDERR_INVALIDPARAMS;
    *pMaterial = m_kMaterial;
    return D3D_OK;
}

// Only point, spot and directional types are accepted, and any index may be used. An existing
// light keeps its enabled flag; a new index gets a fresh record.
HRESULT GLDevice::SetLight(uint32_t dwIndex, const D3DLIGHT7* pLight) {
    if (!pLight || pLight->dltType < D3DLIGHT_POINT || pLight->dltType > D3DLIGHT_DIRECTIONAL)
        return DDERR_INVALIDPARAMS;
    m_kLights[dwIndex].light = *pLight;
    return D3D_OK;
}

// Fails for an index that was never set or enabled.
HRESULT GLDevice::GetLight(uint32_t dwIndex, D3DLIGHT7* pLight) {
    auto found = m_kLights.find(dwIndex);
    if (!pLight || found == m_kLights.end())
        return DDERR_INVALIDPARAMS;
    *pLight = found->second.light;
    return D3D_OK;
}

// Disabling an index never set succeeds and creates nothing.
HRESULT GLDevice::LightEnable(uint32_t dwIndex, bool bEnable) {
    auto found = m_kLights.find(dwIndex);
    if (found == m_kLights.end()) {
        if (!bEnable)
            return D3D_OK;
        // Enabling a light never set gives Direct3D's default: a white directional light down +z.
        LightRecord record;
        record.light.dltType = D3DLIGHT_DIRECTIONAL;
        record.light.dcvDiffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        record.light.dvDirection = {0.0f, 0.0f, 1.0f};
        found = m_kLights.emplace(dwIndex, record).first;
    }
    found->second.enabled = bEnable;
    return D3D_OK;
}

HRESULT GLDevice::GetLightEnable(uint32_t dwIndex, bool* pbEnable) {
    auto found = m_kLights.find(dwIndex);
    if (!pbEnable || found == m_kLights.end())
        return DDERR_INVALIDPARAMS;
    *pbEnable = found->second.enabled;
    return D3D_OK;
}

// Any in-range state is stored as given; values are not checked here, and the draw-time mappings
// turn unknown values into their defaults.
HRESULT GLDevice::SetRenderState(D3DRENDERSTATETYPE eState, uint32_t dwValue) {
    if (eState >= D3D7_RENDERSTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    m_auiRenderStates[eState] = dwValue;
    return D3D_OK;
}

HRESULT GLDevice::GetRenderState(D3DRENDERSTATETYPE eState, uint32_t* pdwValue) {
    if (!pdwValue || eState >= D3D7_RENDERSTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *pdwValue = m_auiRenderStates[eState];
    return D3D_OK;
}

// A null texture clears the stage. A surface that is not a GLSurface, or that belongs to another
// DirectDraw object, is rejected. The new texture gets its AddRef before the old one is released,
// so setting the same texture again keeps it alive.
HRESULT GLDevice::SetTexture(uint32_t dwStage, IDirectDrawSurface7* pTexture) {
    if (dwStage >= D3D7_MAX_TEXTURE_STAGES)
        return DDERR_INVALIDPARAMS;
    auto* texture = dynamic_cast<GLSurface*>(pTexture);
    if (pTexture && (!texture || texture->GetDirectDraw() != m_pkDirectDraw))
        return DDERR_INVALIDPARAMS;
    if (texture)
        texture->AddRef();
    D3D7SafeRelease(m_apkTextures[dwStage]);
    m_apkTextures[dwStage] = texture;
    return D3D_OK;
}

// Adds a reference to the returned texture; an empty stage yields null and D3D_OK.
HRESULT GLDevice::GetTexture(uint32_t dwStage, IDirectDrawSurface7** ppTexture) {
    if (!ppTexture || dwStage >= D3D7_MAX_TEXTURE_STAGES)
        return DDERR_INVALIDPARAMS;
    *ppTexture = m_apkTextures[dwStage];
    if (*ppTexture)
        (*ppTexture)->AddRef();
    return D3D_OK;
}

// Setting D3DTSS_ADDRESS also writes ADDRESSU and ADDRESSV, which are what BindTextures reads;
// setting U or V alone leaves ADDRESS as it was.
HRESULT GLDevice::SetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t dwValue) {
    if (dwStage >= D3D7_MAX_TEXTURE_STAGES || eState >= D3D7_STAGESTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    m_aauiStageStates[dwStage][eState] = dwValue;
    if (eState == D3DTSS_ADDRESS) {
        m_aauiStageStates[dwStage][D3DTSS_ADDRESSU] = dwValue;
        m_aauiStageStates[dwStage][D3DTSS_ADDRESSV] = dwValue;
    }
    return D3D_OK;
}

HRESULT GLDevice::GetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t* pdwValue) {
    if (!pdwValue || dwStage >= D3D7_MAX_TEXTURE_STAGES || eState >= D3D7_STAGESTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *pdwValue = m_aauiStageStates[dwStage][eState];
    return D3D_OK;
}

HRESULT GLDevice::ValidateDevice(uint32_t* pdwPasses) {
    // Every stage set-up the generated programs can express is drawn in one pass.
    for (uint32_t s = 0; s < D3D7_MAX_TEXTURE_STAGES; ++s) {
        // Only stages up to the first disabled colour operation are checked, since BuildKey stops
        // there too.
        const uint32_t colorOp = m_aauiStageStates[s][D3DTSS_COLOROP];
        if (colorOp == D3DTOP_DISABLE)
            break;
        if (!SupportedOp(colorOp) || !SupportedOp(m_aauiStageStates[s][D3DTSS_ALPHAOP]))
            return D3DERR_UNSUPPORTEDCOLOROPERATION;
    }
    if (pdwPasses)
        *pdwPasses = 1;
    return D3D_OK;
}

// memcpy reinterprets the stored bits as a float without breaking aliasing rules.
float GLDevice::StateFloat(D3DRENDERSTATETYPE eState) const {
    float value = 0.0f;
    std::memcpy(&value, &m_auiRenderStates[eState], sizeof value);
    return value;
}

// Gathers everything that changes the generated program's code into one key for the program cache:
// vertex layout, lighting, fog, alpha test, shading and texture stages. Values that only feed
// uniforms, such as fog distances or the alpha reference, stay out of the key.
GLShaderKey GLDevice::BuildKey(uint32_t dwFVF) const {
    const uint32_t* rs = m_auiRenderStates;
    GLShaderKey key;
    // XYZRHW vertices are already in screen space, so they skip both transform and lighting.
    key.pretransformed = (dwFVF & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    key.hasNormal = (dwFVF & D3DFVF_NORMAL) != 0;
    key.hasDiffuse = (dwFVF & D3DFVF_DIFFUSE) != 0;
    key.hasSpecular = (dwFVF & D3DFVF_SPECULAR) != 0;
    // The coordinate-set count is clipped at 8, and every set is taken as two floats, matching the
    // layout in BindVertices.
    key.texCoordSets = static_cast<uint8_t>(std::min<uint32_t>((dwFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8));
    for (int i = 0; i < key.texCoordSets; ++i)
        key.texCoordSize[i] = 2;
    key.lighting = rs[D3DRENDERSTATE_LIGHTING] && !key.pretransformed;
    key.specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
    if (key.lighting) {
        key.localViewer = rs[D3DRENDERSTATE_LOCALVIEWER] != 0;
        key.normalizeNormals = rs[D3DRENDERSTATE_NORMALIZENORMALS] != 0;
        key.colorVertex = rs[D3DRENDERSTATE_COLORVERTEX] != 0;
        key.diffuseSource = Source(rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE]);
        key.ambientSource = Source(rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE]);
        key.specularSource = Source(rs[D3DRENDERSTATE_SPECULARMATERIALSOURCE]);
        key.emissiveSource = Source(rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE]);
    } else {
        // Without lighting all sources read the material, so unused source states do not split the
        // cache.
        key.diffuseSource = key.ambientSource = key.specularSource = key.emissiveSource = GLMaterialSource::Material;
    }
    if (rs[D3DRENDERSTATE_FOGENABLE]) {
        const GLFogFormula table = Formula(rs[D3DRENDERSTATE_FOGTABLEMODE]);
        const GLFogFormula vertex = Formula(rs[D3DRENDERSTATE_FOGVERTEXMODE]);
        // Table fog takes precedence when a table mode is set, whatever the vertex mode is.
        if (table != GLFogFormula::None) {
            key.fog = GLFogKind::Table;
            key.fogFormula = table;
        } else if (key.pretransformed) {
            // Pre-transformed vertices bring their own fog factor in the specular alpha.
            key.fog = GLFogKind::Vertex;
        } else if (vertex != GLFogFormula::None) {
            // When the vertex formula is None and vertices are untransformed, the key keeps its
            // default and no fog is drawn.
            key.fog = GLFogKind::Vertex;
            key.fogFormula = vertex;
            key.rangeFog = rs[D3DRENDERSTATE_RANGEFOGENABLE] != 0;
        }
    }
    if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
        const uint32_t func = rs[D3DRENDERSTATE_ALPHAFUNC];
        // Values outside NEVER..ALWAYS become Always; the cast keeps Direct3D's numbering in
        // GLCompare.
        key.alphaTest = func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? static_cast<GLCompare>(func) : GLCompare::Always;
    }
    key.flatShade = rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
    for (uint32_t s = 0; s < D3D7_MAX_TEXTURE_STAGES; ++s) {
        const uint32_t* ss = m_aauiStageStates[s];
        // The chain ends at the first disabled or unsupported colour operation. For example, with
        // stages 0 and 1 enabled and stage 2 disabled, stageCount is 2.
        if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE || !SupportedOp(ss[D3DTSS_COLOROP]))
            break;
        GLStageKey& stage = key.stages[s];
        stage.colorOp = static_cast<GLStageOp>(ss[D3DTSS_COLOROP]);
        // Arguments are masked to their low six bits so they fit the byte-sized key fields.
        stage.colorArg1 = static_cast<uint8_t>(ss[D3DTSS_COLORARG1] & 0x3F);
        stage.colorArg2 = static_cast<uint8_t>(ss[D3DTSS_COLORARG2] & 0x3F);
        // An unsupported alpha operation disables the stage's alpha path but does not end the
        // chain.
        stage.alphaOp = SupportedOp(ss[D3DTSS_ALPHAOP]) ? static_cast<GLStageOp>(ss[D3DTSS_ALPHAOP]) : GLStageOp::Disable;
        stage.alphaArg1 = static_cast<uint8_t>(ss[D3DTSS_ALPHAARG1] & 0x3F);
        stage.alphaArg2 = static_cast<uint8_t>(ss[D3DTSS_ALPHAARG2] & 0x3F);
        const uint32_t index = ss[D3DTSS_TEXCOORDINDEX];
        // The high 16 bits of TEXCOORDINDEX choose generated coordinates; the low 16 bits give the
        // set, clamped to 8.
        switch (index & 0xFFFF0000u) {
        case D3DTSS_TCI_CAMERASPACENORMAL: stage.source = GLTexCoordSource::CameraNormal; break;
        case D3DTSS_TCI_CAMERASPACEPOSITION: stage.source = GLTexCoordSource::CameraPosition; break;
        case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR: stage.source = GLTexCoordSource::CameraReflection; break;
        default: stage.source = GLTexCoordSource::Set; break;
        }
        stage.set = static_cast<uint8_t>(std::min<uint32_t>(index & 0xFFFF, 8));
        const uint32_t flags = ss[D3DTSS_TEXTURETRANSFORMFLAGS];
        const uint32_t count = flags & 0xFF;
        // A count of 0 means no texture matrix; 1 is widened to 2 and anything above 4 is narrowed
        // to 4, so COUNT3 stays 3.
        stage.transformCount = count == 0 ? 0 : static_cast<uint8_t>(std::clamp<uint32_t>(count, 2, 4));
        // Projection needs at least two transformed components.
        stage.projected = (flags & D3DTTFF_PROJECTED) && count >= 2;
        key.stageCount = static_cast<uint8_t>(s + 1);
    }
    return key;
}

size_t GLDevice::GetProgramCount() const {
    // The number of programs the cache holds.
    return m_spPrograms->GetCount();
}

size_t GLDevice::GetUploadedVertexBytes() const {
    // A running total of the vertex bytes BindVertices has sent since the device was made; it is
    // never reset.
    return m_uiUploadedVertexBytes;
}

// Sets every fixed GL state a draw depends on at each draw, since Clear changes masks and scissor
// and nothing tracks what GL already holds.
void GLDevice::ApplyFixedState() {
    const GLFunctions& gl = m_pkDirectDraw->GL();
    const uint32_t* rs = m_auiRenderStates;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_pkTarget->GetFramebuffer());
    // Viewport offsets pass through unchanged; with the upper-left origin, rows count from the
    // top, as in Clear's scissor.
    gl.Viewport(static_cast<GLint>(m_kViewport.dwX), static_cast<GLint>(m_kViewport.dwY),
                static_cast<GLsizei>(m_kViewport.dwWidth), static_cast<GLsizei>(m_kViewport.dwHeight));
    // Maps clip depth into the viewport's dvMinZ..dvMaxZ range.
    gl.DepthRange(m_kViewport.dvMinZ, m_kViewport.dvMaxZ);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Any ZENABLE other than D3DZB_FALSE enables the test, D3DZB_USEW included, but only if the
    // target has depth.
    if (rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE && m_pkTarget->HasDepth()) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(CompareFunction(rs[D3DRENDERSTATE_ZFUNC]));
        gl.DepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }

    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        gl.Enable(GL_BLEND);
        uint32_t source = rs[D3DRENDERSTATE_SRCBLEND];
        uint32_t dest = rs[D3DRENDERSTATE_DESTBLEND];
        // Example: source BOTHSRCALPHA blends as SRCALPHA with INVSRCALPHA, whatever DESTBLEND
        // holds.
        if (source == D3DBLEND_BOTHSRCALPHA) {
            source = D3DBLEND_SRCALPHA;
            dest = D3DBLEND_INVSRCALPHA;
        } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
            source = D3DBLEND_INVSRCALPHA;
            dest = D3DBLEND_SRCALPHA;
        }
        gl.BlendFunc(BlendFactor(source), BlendFactor(dest));
    } else {
        gl.Disable(GL_BLEND);
    }

    // Direct3D culls by the winding on screen (pinned by the pixel tests under clip control's
    // upper-left origin).
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    // CW removes clockwise triangles on screen, so counter-clockwise is made the front and the
    // back is culled.
    case D3DCULL_CW:
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.FrontFace(GL_CCW);
        break;
    // CCW, the default, removes counter-clockwise triangles: clockwise is the front.
    case D3DCULL_CCW:
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.FrontFace(GL_CW);
        break;
    default:
        gl.Disable(GL_CULL_FACE);
        break;
    }

    // Point and wireframe modes apply to both faces; any other value fills.
    switch (rs[D3DRENDERSTATE_FILLMODE]) {
    case D3DFILL_POINT: gl.PolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case D3DFILL_WIREFRAME: gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    default: gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }

    // Needs both the state and a stencil buffer. The reference is cut to its low byte, while the
    // read and write masks go as given.
    if (rs[D3DRENDERSTATE_STENCILENABLE] && m_pkTarget->HasStencil()) {
        gl.Enable(GL_STENCIL_TEST);
        gl.StencilFunc(CompareFunction(rs[D3DRENDERSTATE_STENCILFUNC]),
                       static_cast<GLint>(rs[D3DRENDERSTATE_STENCILREF] & 0xFF), rs[D3DRENDERSTATE_STENCILMASK]);
        gl.StencilOp(StencilOperation(rs[D3DRENDERSTATE_STENCILFAIL]),
                     StencilOperation(rs[D3DRENDERSTATE_STENCILZFAIL]),
                     StencilOperation(rs[D3DRENDERSTATE_STENCILPASS]));
        gl.StencilMask(rs[D3DRENDERSTATE_STENCILWRITEMASK]);
    } else {
        gl.Disable(GL_STENCIL_TEST);
    }
}

// Sends the per-draw values to the program in use. Matrices, viewport, fog, texture factor, alpha
// reference and texture matrices always go; lights and material go only when the program has a
// light-count uniform.
void GLDevice::ApplyUniforms(const GLProgram& rkProgram) {
    const GLFunctions& gl = m_pkDirectDraw->GL();
    const uint32_t* rs = m_auiRenderStates;
    // Points go through world first, then view.
    const D3DMATRIX worldView = Multiply(m_kWorld, m_kView);
    // Direct3D's row-major rows arrive as GLSL columns, so `matrix * vector` computes the
    // row-vector product unchanged.
    gl.UniformMatrix4fv(rkProgram.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    gl.UniformMatrix4fv(rkProgram.projection, 1, GL_FALSE, &m_kProjection.m[0][0]);
    // The inverse is sent transposed, so in GLSL it acts on a normal as the inverse transpose of
    // world-view does in row-vector terms. A singular world-view gives the identity.
    const D3DMATRIX normalMatrix = Inverse(worldView);
    gl.UniformMatrix4fv(rkProgram.normalMatrix, 1, GL_TRUE, &normalMatrix.m[0][0]);
    const float width = static_cast<float>(m_kViewport.dwWidth);
    const float height = static_cast<float>(m_kViewport.dwHeight);
    gl.Uniform4f(rkProgram.viewport, static_cast<float>(m_kViewport.dwX), static_cast<float>(m_kViewport.dwY), width,
                 height);
    // GLPixelShift pixels in clip-space units: on a 640-wide viewport x moves 2 * shift / 640. The
    // y term carries the opposite sign.
    gl.Uniform2f(rkProgram.pixelOffset, 2.0f * GLPixelShift / width, -2.0f * GLPixelShift / height);
    gl.Uniform4f(rkProgram.fog, StateFloat(D3DRENDERSTATE_FOGSTART), StateFloat(D3DRENDERSTATE_FOGEND),
                 StateFloat(D3DRENDERSTATE_FOGDENSITY), 0.0f);
    float color[4];
    // Fog colour alpha is forced to 1 whatever the state's top byte holds.
    ColorFromARGB(rs[D3DRENDERSTATE_FOGCOLOR] | 0xFF000000u, color);
    gl.Uniform4fv(rkProgram.fogColor, 1, color);
    ColorFromARGB(rs[D3DRENDERSTATE_TEXTUREFACTOR], color);
    gl.Uniform4fv(rkProgram.factor, 1, color);
    // The reference's low byte goes as a float in 0..255, not scaled to 0..1.
    gl.Uniform1f(rkProgram.alphaRef, static_cast<float>(rs[D3DRENDERSTATE_ALPHAREF] & 0xFF));
    // All eight texture matrices go in one call, relying on them being contiguous in the member
    // array.
    gl.UniformMatrix4fv(rkProgram.texMatrix, D3D7_MAX_TEXTURE_STAGES, GL_FALSE, &m_akTextureMatrices[0].m[0][0]);

    if (rkProgram.lightCount < 0)
        return;
    // The arrays start zeroed, so light slots past count go as zeros.
    GLint types[GLMaxLights] = {};
    float diffuse[GLMaxLights][4] = {};
    float specular[GLMaxLights][4] = {};
    float ambient[GLMaxLights][4] = {};
    float position[GLMaxLights][4] = {};
    float direction[GLMaxLights][4] = {};
    float attenuation[GLMaxLights][4] = {};
    float spot[GLMaxLights][4] = {};
    int count = 0;
    for (const auto& entry : m_kLights) {
        // Lights go in the map's iteration order; once GLMaxLights are taken, later enabled lights
        // are skipped.
        if (!entry.second.enabled || count == GLMaxLights)
            continue;
        const D3DLIGHT7& light = entry.second.light;
        types[count] = static_cast<GLint>(light.dltType);
        std::memcpy(diffuse[count], &light.dcvDiffuse, sizeof diffuse[count]);
        std::memcpy(specular[count], &light.dcvSpecular, sizeof specular[count]);
        std::memcpy(ambient[count], &light.dcvAmbient, sizeof ambient[count]);
        // Lights are given in world space and meet the vertices in camera space.
        Transform(light.dvPosition, 1.0f, m_kView, position[count]);
        Transform(light.dvDirection, 0.0f, m_kView, direction[count]);
        // The view matrix may scale, so the camera-space direction is normalised again; a zero
        // direction stays zero.
        const float length = std::sqrt(direction[count][0] * direction[count][0] +
                                       direction[count][1] * direction[count][1] +
                                       direction[count][2] * direction[count][2]);
        for (int c = 0; c < 3 && length > 0.0f; ++c)
            direction[count][c] /= length;
        attenuation[count][0] = light.dvAttenuation0;
        attenuation[count][1] = light.dvAttenuation1;
        attenuation[count][2] = light.dvAttenuation2;
        // The light's range rides in the w component of the attenuation vector.
        attenuation[count][3] = light.dvRange;
        // Theta and phi are full cone angles, so the cosines of their halves are sent; for
        // example, a phi of pi/2 gives cos(pi/4) ≈ 0.707.
        spot[count][0] = std::cos(light.dvTheta * 0.5f);
        spot[count][1] = std::cos(light.dvPhi * 0.5f);
        spot[count][2] = light.dvFalloff;
        ++count;
    }
    gl.Uniform1i(rkProgram.lightCount, count);
    gl.Uniform1iv(rkProgram.lightType, GLMaxLights, types);
    gl.Uniform4fv(rkProgram.lightDiffuse, GLMaxLights, diffuse[0]);
    gl.Uniform4fv(rkProgram.lightSpecular, GLMaxLights, specular[0]);
    gl.Uniform4fv(rkProgram.lightAmbient, GLMaxLights, ambient[0]);
    gl.Uniform4fv(rkProgram.lightPosition, GLMaxLights, position[0]);
    gl.Uniform4fv(rkProgram.lightDirection, GLMaxLights, direction[0]);
    gl.Uniform4fv(rkProgram.lightAtten, GLMaxLights, attenuation[0]);
    gl.Uniform4fv(rkProgram.lightSpot, GLMaxLights, spot[0]);
    // A D3DCOLORVALUE is four consecutive floats r, g, b, a, so &r passes it as one vec4.
    gl.Uniform4fv(rkProgram.matDiffuse, 1, &m_kMaterial.dcvDiffuse.r);
    gl.Uniform4fv(rkProgram.matAmbient, 1, &m_kMaterial.dcvAmbient.r);
    gl.Uniform4fv(rkProgram.matSpecular, 1, &m_kMaterial.dcvSpecular.r);
    gl.Uniform4fv(rkProgram.matEmissive, 1, &m_kMaterial.dcvEmissive.r);
    gl.Uniform1f(rkProgram.matPower, m_kMaterial.dvPower);
    // The global ambient render state is an ARGB word like the other colour states.
    ColorFromARGB(rs[D3DRENDERSTATE_AMBIENT], color);
    gl.Uniform4fv(rkProgram.ambient, 1, color);
}

void GLDevice::BindTextures(int iStageCount) {
    const GLFunctions& gl = m_pkDirectDraw->GL();
    unsigned textures[D3D7_MAX_TEXTURE_STAGES] = {};
    // Uploads first: they use unit 0 for themselves.
    for (int s = 0; s < iStageCount; ++s)
        textures[s] = m_apkTextures[s] ? m_apkTextures[s]->PrepareForSampling() : 0;
    // Stage s uses texture unit s and sampler binding s; a stage with no texture samples the black
    // texel.
    for (int s = 0; s < iStageCount; ++s) {
        const uint32_t* ss = m_aauiStageStates[s];
        GLSamplerState sampler;
        sampler.addressU = ss[D3DTSS_ADDRESSU];
        sampler.addressV = ss[D3DTSS_ADDRESSV];
        sampler.magFilter = ss[D3DTSS_MAGFILTER];
        sampler.minFilter = ss[D3DTSS_MINFILTER];
        // Mip filtering is used only for a texture with mip levels; otherwise it is NONE so the
        // sampler never asks for levels the texture lacks.
        sampler.mipFilter = textures[s] && m_apkTextures[s]->IsMipmapped() ? ss[D3DTSS_MIPFILTER] : D3DTFP_NONE;
        sampler.borderColor = ss[D3DTSS_BORDERCOLOR];
        gl.ActiveTexture(GL_TEXTURE0 + s);
        gl.BindTexture(GL_TEXTURE_2D, textures[s] ? textures[s] : m_uiBlackTexture);
        // The sampler cache hands back one GL sampler for each distinct state.
        gl.BindSampler(static_cast<GLuint>(s), m_spSamplers->Get(sampler));
    }
}

void GLDevice::BindVertices(uint32_t dwFVF, const uint8_t* pVertices, uint32_t dwVertexCount) {
    const GLFunctions& gl = m_pkDirectDraw->GL();
    // The stride must agree with the attribute sizes laid out below, since both walk the same FVF.
    const uint32_t stride = D3D7VertexStride(dwFVF);
    gl.BindVertexArray(m_uiVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_uiVertexBuffer);
    const size_t bytes = static_cast<size_t>(stride) * dwVertexCount;
    // Each draw replaces the buffer's storage with exactly these bytes.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), pVertices, GL_STREAM_DRAW);
    m_uiUploadedVertexBytes += bytes;
    // The vertex array keeps its layout while the buffer's storage is replaced; laying it out again
    // at every draw makes OpenGL rebuild its vertex fetch (on Mesa's software driver that costs a
    // hundred times the draw of a small strip).
    if (m_uiLayoutFVF == dwFVF)
        return;
    m_uiLayoutFVF = dwFVF;
    // A new layout first disables every attribute, from position to the eighth coordinate set, so
    // nothing from the previous layout stays enabled.
    for (GLuint i = 0; i < GLAttribute::TexCoord0 + 8; ++i)
        gl.DisableVertexAttribArray(i);
    size_t offset = 0;
    // The offset grows by each attribute's size in FVF order. For example, XYZ | NORMAL | DIFFUSE
    // | TEX1 puts diffuse at 24 and the set at 28, in a 36-byte stride.
    auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalised, size_t bytes) {
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(stride),
                               reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    const bool rhw = (dwFVF & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    attribute(GLAttribute::Position, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, rhw ? 16 : 12);
    if (dwFVF & D3DFVF_NORMAL)
        attribute(GLAttribute::Normal, 3, GL_FLOAT, GL_FALSE, 12);
    // Colours are 32-bit ARGB words, bytes B, G, R, A in memory.
    if (dwFVF & D3DFVF_DIFFUSE)
        attribute(GLAttribute::Diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    if (dwFVF & D3DFVF_SPECULAR)
        attribute(GLAttribute::Specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    const uint32_t sets = std::min<uint32_t>((dwFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (uint32_t i = 0; i < sets; ++i)
        attribute(GLAttribute::TexCoord0 + i, 2, GL_FLOAT, GL_FALSE, 8);
}

// Checks the scene, the arguments, the primitive type and the index range before making the
// context current, so a rejected call touches no GL state. After that it builds the key, gets the
// program, then applies state, uniforms, textures and vertices before drawing.
HRESULT GLDevice::Draw(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const uint8_t* pVertices, uint32_t dwVertexCount,
                       const uint16_t* pIndices, uint32_t dwIndexCount) {
    if (!m_bInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (!pVertices || D3D7VertexStride(dwFVF) == 0 || (dwFVF & D3DFVF_POSITION_MASK) == 0)
        return DDERR_INVALIDPARAMS;
    GLenum mode;
    switch (eType) {
    case D3DPT_POINTLIST: mode = GL_POINTS; break;
    case D3DPT_LINELIST: mode = GL_LINES; break;
    case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; break;
    case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; break;
    case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; break;
    case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; break;
    default: return DDERR_INVALIDPARAMS;
    }
    // Empty draws succeed without any GL work.
    if (dwVertexCount == 0 || (pIndices && dwIndexCount == 0))
        return D3D_OK;
    // Only the vertices the indices reach go to OpenGL: a shape drawn strip by strip hands every
    // strip's draw all its vertices, and streaming them all each time would cost the square of
    // the shape's size.
    uint32_t first = 0;
    uint32_t count = dwVertexCount;
    if (pIndices) {
        // Example: indices {5, 7, 6} with 10 vertices give first 5 and count 3, so only vertices
        // 5..7 are uploaded and the base vertex of -5 makes index 5 read uploaded vertex 0.
        const auto [lowest, highest] = std::minmax_element(pIndices, pIndices + dwIndexCount);
        // An index past the vertices handed over would read outside them.
        if (*highest >= dwVertexCount)
            return DDERR_INVALIDPARAMS;
        first = *lowest;
        count = *highest - first + 1u;
    }
    if (!m_pkDirectDraw->Context().MakeCurrent())
        return DDERR_GENERIC;
    const GLShaderKey key = BuildKey(dwFVF);
    // Null means the cache could not give a program for this key.
    const GLProgram* program = m_spPrograms->Get(key);
    if (!program)
        return DDERR_GENERIC;
    const GLFunctions& gl = m_pkDirectDraw->GL();
    // ApplyFixedState binds the target framebuffer, and the program must be in use before
    // ApplyUniforms sets its uniforms.
    ApplyFixedState();
    gl.UseProgram(program->id);
    ApplyUniforms(*program);
    // Only the stages in the key's chain get textures and samplers bound.
    BindTextures(key.stageCount);
    BindVertices(dwFVF, pVertices + static_cast<size_t>(first) * D3D7VertexStride(dwFVF), count);
    if (pIndices) {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);
        // The index buffer's storage is replaced at each draw, two bytes per index.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dwIndexCount * sizeof(uint16_t)), pIndices,
                      GL_STREAM_DRAW);
        // The base vertex takes the indices back to the start of the uploaded range.
        gl.DrawElementsBaseVertex(mode, static_cast<GLsizei>(dwIndexCount), GL_UNSIGNED_SHORT, nullptr,
                                  -static_cast<GLint>(first));
    } else {
        // Non-indexed draws upload from vertex 0, so they draw from 0.
        gl.DrawArrays(mode, 0, static_cast<GLsizei>(dwVertexCount));
    }
    return D3D_OK;
}

HRESULT GLDevice::DrawPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices, uint32_t dwVertexCount,
                                uint32_t) {
    // The flags argument is ignored.
    return Draw(eType, dwFVF, static_cast<const uint8_t*>(pVertices), dwVertexCount, nullptr, 0);
}

HRESULT GLDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices,
                                       uint32_t dwVertexCount, const uint16_t* pIndices, uint32_t dwIndexCount,
                                       uint32_t) {
    // The indexed form requires indices; Draw would otherwise draw without them.
    if (!pIndices)
        return DDERR_INVALIDPARAMS;
    return Draw(eType, dwFVF, static_cast<const uint8_t*>(pVertices), dwVertexCount, pIndices, dwIndexCount);
}

HRESULT GLDevice::DrawPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                                  uint32_t dwVertexCount, uint32_t) {
    auto* buffer = dynamic_cast<GLVertexBuffer*>(pBuffer);
    // The range is checked as a difference so start plus count cannot wrap; a 100-vertex buffer
    // takes start 90 with up to 10 vertices.
    if (!buffer || dwStartVertex > buffer->GetVertexCount() ||
        dwVertexCount > buffer->GetVertexCount() - dwStartVertex)
        return DDERR_INVALIDPARAMS;
    // The draw starts at the start vertex and uses the buffer's own FVF.
    const uint8_t* data = buffer->GetData() + static_cast<size_t>(dwStartVertex) * D3D7VertexStride(buffer->GetFVF());
    return Draw(eType, buffer->GetFVF(), data, dwVertexCount, nullptr, 0);
}

HRESULT GLDevice::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer,
                                         uint32_t dwStartVertex, uint32_t dwVertexCount, const uint16_t* pIndices,
                                         uint32_t dwIndexCount, uint32_t) {
    auto* buffer = dynamic_cast<GLVertexBuffer*>(pBuffer);
    if (!buffer || !pIndices || dwStartVertex > buffer->GetVertexCount() ||
        dwVertexCount > buffer->GetVertexCount() - dwStartVertex)
        return DDERR_INVALIDPARAMS;
    // Indices count from dwStartVertex, since Draw checks them against dwVertexCount only.
    const uint8_t* data = buffer->GetData() + static_cast<size_t>(dwStartVertex) * D3D7VertexStride(buffer->GetFVF());
    return Draw(eType, buffer->GetFVF(), data, dwVertexCount, pIndices, dwIndexCount);
}
