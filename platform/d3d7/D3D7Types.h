/*
 * Collects the records, result codes, flag bits and enumerations that the renderer and the device
 * implementations pass between them, plus one helper that turns a vertex format into a byte
 * stride. Most record fields carry zero initializers, so a record declared and not filled reads as
 * empty with no flags set; the GUID members depend on that type's own initialization. Flags in a
 * group are separate bits OR-ed into the field named in the group's comment, while each enum
 * numbers the values one state or operation can hold.
 */
#pragma once
// Value types, result codes and constants of the DirectDraw 7 / Direct3D 7 layer. The renderer is
// written against these; each device implementation (the recording device, the OpenGL device)
// gives them the meanings DirectDraw and Direct3D give them. Values follow the classic API, so
// that numbers the game passes through unchanged (cooperative levels, texture operations,
// texture-coordinate indices, blend and compare functions) mean what the game expects.
#include <cstdint>
#include <cstring>

#include "platform/win32/Win32Types.h"


// ---- Result codes.
constexpr HRESULT DD_OK = 0;
// Both success codes are 0; every failure below has its top bit set, which makes it negative as a
// signed HRESULT, and that is what a FAILED test catches.
constexpr HRESULT D3D_OK = 0;
// The first five failure codes lie outside the 0x8876 prefix shared by the later DirectDraw and
// Direct3D codes; all failure values here differ, so a caller can tell each apart by exact
// comparison.
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
// The recording vertex buffer returns this to a Lock made while it is still locked, and
// DDERR_NOTLOCKED to an Unlock with no Lock before it.
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601CCu);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT DDERR_NOPALETTEATTACHED = static_cast<HRESULT>(0x8876023Bu);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = static_cast<HRESULT>(0x887600A0u);
constexpr HRESULT DDERR_CANNOTDETACHSURFACE = static_cast<HRESULT>(0x887600DCu);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4u);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x88760BB5u);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = static_cast<HRESULT>(0x88760B4Eu);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = static_cast<HRESULT>(0x88760B4Fu);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = static_cast<HRESULT>(0x88760819u);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = static_cast<HRESULT>(0x8876081Du);
constexpr HRESULT D3DERR_VBUF_CREATE_FAILED = static_cast<HRESULT>(0x887607D3u);
constexpr HRESULT D3DERR_LIGHT_SET_FAILED = static_cast<HRESULT>(0x887607F8u);

// Enumeration callbacks answer one of these.
constexpr HRESULT DDENUMRET_CANCEL = 0;
// Both enumeration families use 0 to stop and 1 to go on, so their names can be used
// interchangeably.
constexpr HRESULT DDENUMRET_OK = 1;
constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

// ---- Identifiers.
using IID = GUID;

// The three Direct3D device kinds.
extern const GUID IID_IDirect3DTnLHalDevice;
// Their values differ in the first field, so a device kind is told apart by comparing whole GUIDs.
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DRGBDevice;

// ---- DirectDraw records.
struct DDSCAPS2 {
    // dwCaps takes the DDSCAPS_ bits and dwCaps2 the DDSCAPS2_ bits defined below; dwCaps3 and
    // dwCaps4 have no constants here and stay 0 unless a caller sets them.
    uint32_t dwCaps = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwCaps3 = 0;
    uint32_t dwCaps4 = 0;
};

// Each union gives one four-byte slot several names, one per kind of format marked in dwFlags
// (colour masks for DDPF_RGB, depth and stencil for DDPF_ZBUFFER); writing one name overwrites the
// others, e.g. setting dwZBufferBitDepth to 16 puts 16 in the bytes of dwRGBBitCount.
struct DDPIXELFORMAT {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwFourCC = 0;
    union {
        uint32_t dwRGBBitCount = 0;
        uint32_t dwZBufferBitDepth;
        uint32_t dwAlphaBitDepth;
    };
    union {
        uint32_t dwRBitMask = 0;
        uint32_t dwStencilBitDepth;
    };
    union {
        uint32_t dwGBitMask = 0;
        uint32_t dwZBitMask;
    };
    union {
        uint32_t dwBBitMask = 0;
        uint32_t dwStencilBitMask;
    };
    union {
        uint32_t dwRGBAlphaBitMask = 0;
        uint32_t dwRGBZBitMask;
    };
};
// Three plain words plus five one-word unions give 8 × 4 = 32 bytes; the assertion stops a build
// in which a field change alters that layout.
static_assert(sizeof(DDPIXELFORMAT) == 32);

struct DDCOLORKEY {
    uint32_t dwColorSpaceLowValue = 0;
    uint32_t dwColorSpaceHighValue = 0;
};

// dwFlags holds DDSD_ bits telling which fields carry meaning; in each union the flag picks the
// name, e.g. DDSD_PITCH for lPitch but DDSD_LINEARSIZE for dwLinearSize in the same bytes.
struct DDSURFACEDESC2 {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    union {
        int32_t lPitch = 0;
        uint32_t dwLinearSize;
    };
    union {
        uint32_t dwBackBufferCount = 0;
        uint32_t dwDepth;
    };
    union {
        uint32_t dwMipMapCount = 0;
        uint32_t dwRefreshRate;
    };
    uint32_t dwAlphaBitDepth = 0;
    uint32_t dwReserved = 0;
    // The only pointer member, so this record's size differs between 32- and 64-bit builds, unlike
    // the asserted 32 bytes of DDPIXELFORMAT.
    void* lpSurface = nullptr;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    uint32_t dwTextureStage = 0;
};

// Capabilities of a DirectDraw driver (the fields this system reads).
struct DDCAPS {
    // dwCaps takes the DDCAPS_ bits and dwCaps2 the DDCAPS2_ bit below; dwSize stays 0 until a
    // caller or device fills it.
    uint32_t dwSize = 0;
    uint32_t dwCaps = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwCKeyCaps = 0;
    uint32_t dwFXCaps = 0;
    uint32_t dwPalCaps = 0;
    uint32_t dwZBufferBitDepths = 0;
    uint32_t dwVidMemTotal = 0;
    uint32_t dwVidMemFree = 0;
    DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
    // dwDDFX holds DDBLTFX_ bits such as DDBLTFX_NOTEARING, which in DirectDraw apply with
    // DDBLT_DDFX, while dwFillColor goes with DDBLT_COLORFILL.
    uint32_t dwSize = 0;
    uint32_t dwDDFX = 0;
    uint32_t dwROP = 0;
    uint32_t dwFillDepth = 0;
    uint32_t dwFillColor = 0;
};

struct PALETTEENTRY {
    // Four bytes per entry, so a 256-entry table takes 1024 bytes.
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

struct DDDEVICEIDENTIFIER2 {
    // Both name buffers start zero-filled, so they read as empty strings until written, and a
    // string of up to 511 characters still leaves room for its terminator.
    char szDriver[512] = {};
    char szDescription[512] = {};
    uint64_t liDriverVersion = 0;
    uint32_t dwVendorId = 0;
    uint32_t dwDeviceId = 0;
    uint32_t dwSubSysId = 0;
    uint32_t dwRevision = 0;
    GUID guidDeviceIdentifier;
    uint32_t dwWHQLLevel = 0;
};

// ---- Direct3D records.
struct D3DCOLORVALUE {
    // All four channels default to 0, i.e. black with alpha 0.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct D3DVECTOR {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Row-vector convention: a point p becomes p * M.
struct D3DMATRIX {
    // The default is all zeros, not identity, so an unfilled matrix maps every point to zero. With
    // p = (x, y, z, 1), the result's x is x*m[0][0] + y*m[1][0] + z*m[2][0] + m[3][0], so a
    // translation sits in m[3][0..2].
    float m[4][4] = {};
};

struct D3DRECT {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

struct D3DVIEWPORT7 {
    // Position and size are unsigned; an unfilled viewport has zero width and height and an empty
    // depth range from 0 to 0.
    uint32_t dwX = 0;
    uint32_t dwY = 0;
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    float dvMinZ = 0.0f;
    float dvMaxZ = 0.0f;
};

struct D3DLIGHT7 {
    // dltType holds a D3DLIGHTTYPE value from 1 to 3; the default 0 is none of them, so an
    // unfilled light names no type.
    uint32_t dltType = 0;
    D3DCOLORVALUE dcvDiffuse;
    D3DCOLORVALUE dcvSpecular;
    D3DCOLORVALUE dcvAmbient;
    D3DVECTOR dvPosition;
    D3DVECTOR dvDirection;
    float dvRange = 0.0f;
    float dvFalloff = 0.0f;
    float dvAttenuation0 = 0.0f;
    float dvAttenuation1 = 0.0f;
    float dvAttenuation2 = 0.0f;
    float dvTheta = 0.0f;
    float dvPhi = 0.0f;
};

struct D3DMATERIAL7 {
    D3DCOLORVALUE dcvDiffuse;
    D3DCOLORVALUE dcvAmbient;
    D3DCOLORVALUE dcvSpecular;
    D3DCOLORVALUE dcvEmissive;
    float dvPower = 0.0f;
};

struct D3DPRIMCAPS {
    uint32_t dwSize = 0;
    uint32_t dwMiscCaps = 0;
    uint32_t dwRasterCaps = 0;
    uint32_t dwZCmpCaps = 0;
    uint32_t dwSrcBlendCaps = 0;
    uint32_t dwDestBlendCaps = 0;
    uint32_t dwAlphaCmpCaps = 0;
    uint32_t dwShadeCaps = 0;
    uint32_t dwTextureCaps = 0;
    uint32_t dwTextureFilterCaps = 0;
    uint32_t dwTextureBlendCaps = 0;
    uint32_t dwTextureAddressCaps = 0;
    uint32_t dwStippleWidth = 0;
    uint32_t dwStippleHeight = 0;
};

struct D3DDEVICEDESC7 {
    uint32_t dwDevCaps = 0;
    // Two separate D3DPRIMCAPS sets, one for lines and one for triangles; the two bit-depth fields
    // below take DDBD_ bits, not a number of bits, so 16-bit support reads 0x400.
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    uint32_t dwDeviceRenderBitDepth = 0;
    uint32_t dwDeviceZBufferBitDepth = 0;
    uint32_t dwMinTextureWidth = 0;
    uint32_t dwMinTextureHeight = 0;
    uint32_t dwMaxTextureWidth = 0;
    uint32_t dwMaxTextureHeight = 0;
    uint32_t dwMaxTextureRepeat = 0;
    uint32_t dwMaxTextureAspectRatio = 0;
    uint32_t dwMaxAnisotropy = 0;
    float dvGuardBandLeft = 0.0f;
    float dvGuardBandTop = 0.0f;
    float dvGuardBandRight = 0.0f;
    float dvGuardBandBottom = 0.0f;
    float dvExtentsAdjust = 0.0f;
    uint32_t dwStencilCaps = 0;
    uint32_t dwFVFCaps = 0;
    uint32_t dwTextureOpCaps = 0;
    uint16_t wMaxTextureBlendStages = 0;
    uint16_t wMaxSimultaneousTextures = 0;
    uint32_t dwMaxActiveLights = 0;
    float dvMaxVertexW = 0.0f;
    GUID deviceGUID;
    uint16_t wMaxUserClipPlanes = 0;
    uint16_t wMaxVertexBlendMatrices = 0;
    uint32_t dwVertexProcessingCaps = 0;
};

struct D3DVERTEXBUFFERDESC {
    // The recording vertex buffer sizes its memory as D3D7VertexStride(dwFVF) × dwNumVertices,
    // e.g. 100 vertices of 24 bytes take 2400, and sets dwSize itself; dwCaps takes the D3DVBCAPS_
    // bits.
    uint32_t dwSize = 0;
    uint32_t dwCaps = 0;
    uint32_t dwFVF = 0;
    uint32_t dwNumVertices = 0;
};

// ---- Callbacks. Each returns DDENUMRET_OK / D3DENUMRET_OK to go on.
using LPDDENUMCALLBACKEXA = int (*)(GUID* pDriverGuid, char* szDescription, char* szName, void* pContext,
                                    void* hMonitor);
using LPDDENUMCALLBACKA = int (*)(GUID* pDriverGuid, char* szDescription, char* szName, void* pContext);
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* pMode, void* pContext);
using LPD3DENUMDEVICESCALLBACK7 = HRESULT (*)(char* szDescription, char* szName, D3DDEVICEDESC7* pDesc,
                                              void* pContext);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* pFormat, void* pContext);

// ---- DirectDraw constants.

// DirectDrawEnumerateEx flags.
constexpr uint32_t DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
// Separate bits, so several device kinds are asked for with one OR, e.g. 0x1 | 0x4 = 0x5.
constexpr uint32_t DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
constexpr uint32_t DDENUM_NONDISPLAYDEVICES = 0x4;

// Cooperative levels.
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
// Combined by OR, e.g. DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE = 0x11; no constant here uses bit 0x20.
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr uint32_t DDSCL_NOWINDOWCHANGES = 0x4;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
constexpr uint32_t DDSCL_ALLOWMODEX = 0x40;
constexpr uint32_t DDSCL_SETFOCUSWINDOW = 0x80;
constexpr uint32_t DDSCL_SETDEVICEWINDOW = 0x100;
constexpr uint32_t DDSCL_CREATEDEVICEWINDOW = 0x200;
constexpr uint32_t DDSCL_MULTITHREADED = 0x400;
constexpr uint32_t DDSCL_FPUSETUP = 0x800;
constexpr uint32_t DDSCL_FPUPRESERVE = 0x1000;

// DDCAPS.dwCaps and dwCaps2.
constexpr uint32_t DDCAPS_3D = 0x1;
constexpr uint32_t DDCAPS_BLT = 0x40;
constexpr uint32_t DDCAPS_BLTSTRETCH = 0x200;
constexpr uint32_t DDCAPS_PALETTE = 0x8000;
constexpr uint32_t DDCAPS2_CANRENDERWINDOWED = 0x80000;

// Render and z bit depths of a device.
constexpr uint32_t DDBD_8 = 0x800;
// Deeper formats take lower bits (8 → 0x800, 32 → 0x100), so a set of 16 and 32 bits is DDBD_16 |
// DDBD_32 = 0x500.
constexpr uint32_t DDBD_16 = 0x400;
constexpr uint32_t DDBD_24 = 0x200;
constexpr uint32_t DDBD_32 = 0x100;

// DDSURFACEDESC2.dwFlags.
constexpr uint32_t DDSD_CAPS = 0x1;
// One bit per field that holds a value, e.g. caps, height and width known = 0x1 | 0x2 | 0x4 = 0x7.
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_ZBUFFERBITDEPTH = 0x40;
constexpr uint32_t DDSD_ALPHABITDEPTH = 0x80;
constexpr uint32_t DDSD_LPSURFACE = 0x800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_REFRESHRATE = 0x40000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSD_TEXTURESTAGE = 0x100000;

// DDSCAPS2.dwCaps.
constexpr uint32_t DDSCAPS_ALPHA = 0x2;
// OR-ed into DDSCAPS2.dwCaps; a primary flip chain in DirectDraw is requested with
// DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX = 0x218.
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PALETTE = 0x100;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t DDSCAPS_VISIBLE = 0x8000;
constexpr uint32_t DDSCAPS_WRITEONLY = 0x10000;
constexpr uint32_t DDSCAPS_ZBUFFER = 0x20000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS_LOCALVIDMEM = 0x10000000;
constexpr uint32_t DDSCAPS_NONLOCALVIDMEM = 0x20000000;
// DDSCAPS2.dwCaps2.
constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;
// These belong in dwCaps2, not dwCaps; DDSCAPS2_TEXTUREMANAGE (0x10) has the same value as
// DDSCAPS_FLIP, so putting it in the wrong field means something else without any error.
constexpr uint32_t DDSCAPS2_MIPMAPSUBLEVEL = 0x10000;

// DDPIXELFORMAT.dwFlags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
// An RGB format with alpha is DDPF_RGB | DDPF_ALPHAPIXELS = 0x41; the recording surface treats any
// format with DDPF_FOURCC set as compressed, its layout named by dwFourCC rather than the masks.
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_PALETTEINDEXED4 = 0x8;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_ZBUFFER = 0x400;
constexpr uint32_t DDPF_ZPIXELS = 0x2000;
constexpr uint32_t DDPF_STENCILBUFFER = 0x4000;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDPF_BUMPDUDV = 0x80000;

// Packs the first character into the lowest byte, e.g. MAKEFOURCC('A','B','C','D') = 0x44434241;
// each char passes through uint8_t first, so a negative char cannot sign-extend into the higher
// bytes.
constexpr uint32_t MAKEFOURCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
// The three codes differ only in their last character, and so only in the top byte.
constexpr uint32_t FOURCC_DXT1 = MAKEFOURCC('D', 'X', 'T', '1');
constexpr uint32_t FOURCC_DXT3 = MAKEFOURCC('D', 'X', 'T', '3');
constexpr uint32_t FOURCC_DXT5 = MAKEFOURCC('D', 'X', 'T', '5');

// Blt flags and effects.
constexpr uint32_t DDBLT_ASYNC = 0x200;
// A blit can carry several of these at once, e.g. DDBLT_COLORFILL | DDBLT_WAIT = 0x1000400.
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_DDFX = 0x800;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLTFX_NOTEARING = 0x8;

// Flip flags.
constexpr uint32_t DDFLIP_WAIT = 0x1;

// Lock flags.
constexpr uint32_t DDLOCK_SURFACEMEMORYPTR = 0x0;
// DDLOCK_SURFACEMEMORYPTR is 0, so OR-ing it adds nothing; DDLOCK_WAIT has the value 0x1 that
// DDFLIP_WAIT and D3DDP_WAIT also use.
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDLOCK_READONLY = 0x10;
constexpr uint32_t DDLOCK_WRITEONLY = 0x20;
constexpr uint32_t DDLOCK_NOSYSLOCK = 0x800;
constexpr uint32_t DDLOCK_DISCARDCONTENTS = 0x2000;

// Palette creation flags.
constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;

// ---- Direct3D constants.

// D3DDEVICEDESC7.dwDevCaps.
constexpr uint32_t D3DDEVCAPS_FLOATTLVERTEX = 0x1;
constexpr uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10;
constexpr uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40;
constexpr uint32_t D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x200;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x800;
constexpr uint32_t D3DDEVCAPS_TEXTURENONLOCALVIDMEM = 0x1000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2 = 0x2000;
constexpr uint32_t D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x8000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;

// D3DPRIMCAPS.dwRasterCaps.
constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x1;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x10;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x100;
constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x10000;
constexpr uint32_t D3DPRASTERCAPS_WBUFFER = 0x40000;
constexpr uint32_t D3DPRASTERCAPS_WFOG = 0x100000;
constexpr uint32_t D3DPRASTERCAPS_ZFOG = 0x200000;

// D3DPRIMCAPS.dwShadeCaps.
constexpr uint32_t D3DPSHADECAPS_COLORFLATRGB = 0x2;
constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;

// D3DPRIMCAPS.dwTextureCaps.
constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
// POW2 and SQUAREONLY report limits rather than features: a device setting them accepts only
// power-of-two or only square texture sizes.
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;
constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x400;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x800;

// D3DPRIMCAPS.dwTextureFilterCaps.
constexpr uint32_t D3DPTFILTERCAPS_NEAREST = 0x1;
// Each caps word is a bit set, e.g. a device with point and linear magnification holds
// D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR = 0x3000000 in dwTextureFilterCaps.
constexpr uint32_t D3DPTFILTERCAPS_LINEAR = 0x2;
constexpr uint32_t D3DPTFILTERCAPS_MIPNEAREST = 0x4;
constexpr uint32_t D3DPTFILTERCAPS_MIPLINEAR = 0x8;
constexpr uint32_t D3DPTFILTERCAPS_LINEARMIPNEAREST = 0x10;
constexpr uint32_t D3DPTFILTERCAPS_LINEARMIPLINEAR = 0x20;
constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x100;
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x400;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x10000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x20000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x4000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFAFLATCUBIC = 0x8000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC = 0x10000000;

// D3DPRIMCAPS.dwTextureBlendCaps.
constexpr uint32_t D3DPTBLENDCAPS_DECAL = 0x1;
constexpr uint32_t D3DPTBLENDCAPS_MODULATE = 0x2;
constexpr uint32_t D3DPTBLENDCAPS_DECALALPHA = 0x4;
constexpr uint32_t D3DPTBLENDCAPS_MODULATEALPHA = 0x8;
constexpr uint32_t D3DPTBLENDCAPS_COPY = 0x40;
constexpr uint32_t D3DPTBLENDCAPS_ADD = 0x80;

// D3DPRIMCAPS.dwTextureAddressCaps.
constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 0x1;
// The first four bits follow the D3DTEXTUREADDRESS values by 1 << (value - 1): WRAP 1 → 0x1,
// MIRROR 2 → 0x2, CLAMP 3 → 0x4, BORDER 4 → 0x8.
constexpr uint32_t D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 0x4;
constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 0x8;
constexpr uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;

// D3DPRIMCAPS.dwSrcBlendCaps and dwDestBlendCaps: bit (1 << (D3DBLEND value - 1)).
constexpr uint32_t D3DPBLENDCAPS_ZERO = 0x1;
// D3DBLEND_SRCALPHA is 5, and 1 << (5 - 1) = 0x10 = D3DPBLENDCAPS_SRCALPHA; BOTHSRCALPHA (12) and
// BOTHINVSRCALPHA (13) would land on 0x800 and 0x1000, which have no name here.
constexpr uint32_t D3DPBLENDCAPS_ONE = 0x2;
constexpr uint32_t D3DPBLENDCAPS_SRCCOLOR = 0x4;
constexpr uint32_t D3DPBLENDCAPS_INVSRCCOLOR = 0x8;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHA = 0x10;
constexpr uint32_t D3DPBLENDCAPS_INVSRCALPHA = 0x20;
constexpr uint32_t D3DPBLENDCAPS_DESTALPHA = 0x40;
constexpr uint32_t D3DPBLENDCAPS_INVDESTALPHA = 0x80;
constexpr uint32_t D3DPBLENDCAPS_DESTCOLOR = 0x100;
constexpr uint32_t D3DPBLENDCAPS_INVDESTCOLOR = 0x200;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHASAT = 0x400;

// D3DPRIMCAPS.dwZCmpCaps and dwAlphaCmpCaps: bit (1 << (D3DCMPFUNC value - 1)).
constexpr uint32_t D3DPCMPCAPS_ALL = 0xFF;

// D3DDEVICEDESC7.dwTextureOpCaps.
constexpr uint32_t D3DTEXOPCAPS_DISABLE = 0x1;
// Bit n - 1 stands for D3DTEXTUREOP value n, e.g. D3DTOP_MODULATE is 4 and D3DTEXOPCAPS_MODULATE
// is 1 << 3 = 0x8; operations such as D3DTOP_SUBTRACT (10, bit 0x200) have no named bit here.
constexpr uint32_t D3DTEXOPCAPS_SELECTARG1 = 0x2;
constexpr uint32_t D3DTEXOPCAPS_SELECTARG2 = 0x4;
constexpr uint32_t D3DTEXOPCAPS_MODULATE = 0x8;
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 0x10;
constexpr uint32_t D3DTEXOPCAPS_MODULATE4X = 0x20;
constexpr uint32_t D3DTEXOPCAPS_ADD = 0x40;
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED = 0x80;
constexpr uint32_t D3DTEXOPCAPS_BLENDDIFFUSEALPHA = 0x800;
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 0x1000;
constexpr uint32_t D3DTEXOPCAPS_BLENDCURRENTALPHA = 0x8000;
constexpr uint32_t D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR = 0x20000;

// D3DDEVICEDESC7.dwStencilCaps.
constexpr uint32_t D3DSTENCILCAPS_ALL = 0x3F;

// Render states.
enum D3DRENDERSTATETYPE : uint32_t {
    // Values are the classic state numbers and are not consecutive; the highest listed, 152, is
    // below the table size D3D7_RENDERSTATE_COUNT of 256.
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_FILLMODE = 8,
    D3DRENDERSTATE_SHADEMODE = 9,
    D3DRENDERSTATE_LINEPATTERN = 10,
    D3DRENDERSTATE_MONOENABLE = 11,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_LASTPIXEL = 16,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_FOGENABLE = 28,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_ZVISIBLE = 30,
    D3DRENDERSTATE_STIPPLEDALPHA = 33,
    D3DRENDERSTATE_FOGCOLOR = 34,
    D3DRENDERSTATE_FOGTABLEMODE = 35,
    D3DRENDERSTATE_FOGSTART = 36,  // a float passed by its bits
    D3DRENDERSTATE_FOGEND = 37,    // a float passed by its bits
    D3DRENDERSTATE_FOGDENSITY = 38,
    D3DRENDERSTATE_STIPPLEENABLE = 39,
    D3DRENDERSTATE_EDGEANTIALIAS = 40,
    D3DRENDERSTATE_COLORKEYENABLE = 41,
    D3DRENDERSTATE_ZBIAS = 47,
    D3DRENDERSTATE_RANGEFOGENABLE = 48,
    D3DRENDERSTATE_STENCILENABLE = 52,
    D3DRENDERSTATE_STENCILFAIL = 53,
    D3DRENDERSTATE_STENCILZFAIL = 54,
    D3DRENDERSTATE_STENCILPASS = 55,
    D3DRENDERSTATE_STENCILFUNC = 56,
    D3DRENDERSTATE_STENCILREF = 57,
    D3DRENDERSTATE_STENCILMASK = 58,
    D3DRENDERSTATE_STENCILWRITEMASK = 59,
    D3DRENDERSTATE_TEXTUREFACTOR = 60,
    // WRAP0 to WRAP7 are consecutive, so texture set n uses D3DRENDERSTATE_WRAP0 + n, e.g. set 3 →
    // 131.
    D3DRENDERSTATE_WRAP0 = 128,
    D3DRENDERSTATE_WRAP1 = 129,
    D3DRENDERSTATE_WRAP2 = 130,
    D3DRENDERSTATE_WRAP3 = 131,
    D3DRENDERSTATE_WRAP4 = 132,
    D3DRENDERSTATE_WRAP5 = 133,
    D3DRENDERSTATE_WRAP6 = 134,
    D3DRENDERSTATE_WRAP7 = 135,
    D3DRENDERSTATE_CLIPPING = 136,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_EXTENTS = 138,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_FOGVERTEXMODE = 140,
    D3DRENDERSTATE_COLORVERTEX = 141,
    D3DRENDERSTATE_LOCALVIEWER = 142,
    D3DRENDERSTATE_NORMALIZENORMALS = 143,
    D3DRENDERSTATE_COLORKEYBLENDENABLE = 144,
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
    D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146,
    D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147,
    D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148,
    D3DRENDERSTATE_VERTEXBLEND = 151,
    D3DRENDERSTATE_CLIPPLANEENABLE = 152,
};
// One past the highest render state; devices keep their states in a table of this size.
constexpr uint32_t D3D7_RENDERSTATE_COUNT = 256;

// Values of the render states.
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
// These value enums start at 1 except the z-buffer, fog and material-source ones, which start at
// 0; a zeroed state entry is therefore D3DZB_FALSE, D3DFOG_NONE or D3DMCS_MATERIAL but no valid
// fill, shade or cull mode.
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFOGMODE : uint32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DMATERIALCOLORSOURCE : uint32_t { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };
enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BOTHSRCALPHA = 12,
    D3DBLEND_BOTHINVSRCALPHA = 13,
};
enum D3DCMPFUNC : uint32_t {
    // Eight functions valued 1 to 8, so the caps bits 1 << (value - 1) run from 0x1 to 0x80, and
    // together they make D3DPCMPCAPS_ALL = 0xFF.
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};
enum D3DSTENCILOP : uint32_t {
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_ZERO = 2,
    D3DSTENCILOP_REPLACE = 3,
    D3DSTENCILOP_INCRSAT = 4,
    D3DSTENCILOP_DECRSAT = 5,
    D3DSTENCILOP_INVERT = 6,
    D3DSTENCILOP_INCR = 7,
    D3DSTENCILOP_DECR = 8,
};

// Texture stage states.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_BUMPENVMAT00 = 7,
    D3DTSS_BUMPENVMAT01 = 8,
    D3DTSS_BUMPENVMAT10 = 9,
    D3DTSS_BUMPENVMAT11 = 10,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MIPMAPLODBIAS = 19,
    D3DTSS_MAXMIPLEVEL = 20,
    D3DTSS_MAXANISOTROPY = 21,
    D3DTSS_BUMPENVLSCALE = 22,
    D3DTSS_BUMPENVLOFFSET = 23,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// One past D3DTSS_TEXTURETRANSFORMFLAGS (24), so a per-stage table of this size indexes every type
// directly and leaves slot 0 unused.
constexpr uint32_t D3D7_STAGESTATE_COUNT = 25;
// Texture stages a device offers.
constexpr uint32_t D3D7_MAX_TEXTURE_STAGES = 8;

// Texture operations (D3DTSS_COLOROP, D3DTSS_ALPHAOP).
enum D3DTEXTUREOP : uint32_t {
    // Nineteen operations numbered 1 to 19; D3DTOP_DISABLE is 1, not 0, so a zero-filled stage
    // entry holds no valid operation until set.
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_ADDSMOOTH = 11,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    D3DTOP_BLENDTEXTUREALPHAPM = 15,
    D3DTOP_BLENDCURRENTALPHA = 16,
    D3DTOP_PREMODULATE = 17,
    D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
    D3DTOP_MODULATECOLOR_ADDALPHA = 19,
};
// Texture arguments (D3DTSS_COLORARGn, D3DTSS_ALPHAARGn).
constexpr uint32_t D3DTA_SELECTMASK = 0xF;
// An argument is a source in the low four bits plus optional modifier bits, e.g. D3DTA_TEXTURE |
// D3DTA_COMPLEMENT = 0x12, whose source is 0x12 & D3DTA_SELECTMASK = 2.
constexpr uint32_t D3DTA_DIFFUSE = 0x0;
constexpr uint32_t D3DTA_CURRENT = 0x1;
constexpr uint32_t D3DTA_TEXTURE = 0x2;
constexpr uint32_t D3DTA_TFACTOR = 0x3;
constexpr uint32_t D3DTA_SPECULAR = 0x4;
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

// Addressing (D3DTSS_ADDRESS, ADDRESSU, ADDRESSV).
enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};
// Filters: magnification, minification, mip.
enum D3DTEXTUREMAGFILTER : uint32_t {
    // The three filter enums number separately: 2 means linear for magnification and minification
    // but point for mip filtering, and anisotropic is 5 for magnification but 3 for minification.
    D3DTFG_POINT = 1,
    D3DTFG_LINEAR = 2,
    D3DTFG_FLATCUBIC = 3,
    D3DTFG_GAUSSIANCUBIC = 4,
    D3DTFG_ANISOTROPIC = 5,
};
enum D3DTEXTUREMINFILTER : uint32_t { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2, D3DTFN_ANISOTROPIC = 3 };
enum D3DTEXTUREMIPFILTER : uint32_t { D3DTFP_NONE = 1, D3DTFP_POINT = 2, D3DTFP_LINEAR = 3 };

// Texture-coordinate index: a texture set in the low bits, or a generated source.
constexpr uint32_t D3DTSS_TCI_PASSTHRU = 0x0;
// The generated sources sit above the low 16 bits, leaving those for the set number, e.g. 0x10001
// combines set 1 with D3DTSS_TCI_CAMERASPACENORMAL.
constexpr uint32_t D3DTSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;

// D3DTSS_TEXTURETRANSFORMFLAGS.
constexpr uint32_t D3DTTFF_DISABLE = 0;
// COUNT1 to COUNT4 give how many coordinates the texture transform outputs, and D3DTTFF_PROJECTED
// is a separate bit OR-ed on, e.g. COUNT3 | PROJECTED = 259.
constexpr uint32_t D3DTTFF_COUNT1 = 1;
constexpr uint32_t D3DTTFF_COUNT2 = 2;
constexpr uint32_t D3DTTFF_COUNT3 = 3;
constexpr uint32_t D3DTTFF_COUNT4 = 4;
constexpr uint32_t D3DTTFF_PROJECTED = 256;

// Transforms.
enum D3DTRANSFORMSTATETYPE : uint32_t {
    // TEXTURE0 to TEXTURE7 run consecutively from 16, so stage n's texture transform is
    // D3DTRANSFORMSTATE_TEXTURE0 + n; values 4 to 15 have no name here.
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
    D3DTRANSFORMSTATE_TEXTURE0 = 16,
    D3DTRANSFORMSTATE_TEXTURE1 = 17,
    D3DTRANSFORMSTATE_TEXTURE2 = 18,
    D3DTRANSFORMSTATE_TEXTURE3 = 19,
    D3DTRANSFORMSTATE_TEXTURE4 = 20,
    D3DTRANSFORMSTATE_TEXTURE5 = 21,
    D3DTRANSFORMSTATE_TEXTURE6 = 22,
    D3DTRANSFORMSTATE_TEXTURE7 = 23,
};

// Primitives.
enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format.
constexpr uint32_t D3DFVF_POSITION_MASK = 0xE;
// A format is a position code, component bits and a texture count OR-ed together, e.g. D3DFVF_XYZ
// | D3DFVF_DIFFUSE | D3DFVF_TEX1 = 0x142; the count is read back as (fvf & 0xF00) >> 8, and each
// D3DFVF_TEXn equals n << 8.
constexpr uint32_t D3DFVF_XYZ = 0x2;
constexpr uint32_t D3DFVF_XYZRHW = 0x4;
constexpr uint32_t D3DFVF_NORMAL = 0x10;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_SPECULAR = 0x80;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEX3 = 0x300;
constexpr uint32_t D3DFVF_TEX4 = 0x400;
constexpr uint32_t D3DFVF_TEX5 = 0x500;
constexpr uint32_t D3DFVF_TEX6 = 0x600;
constexpr uint32_t D3DFVF_TEX7 = 0x700;
constexpr uint32_t D3DFVF_TEX8 = 0x800;
// Bytes per vertex of a format whose texture sets all have two coordinates.
uint32_t D3D7VertexStride(uint32_t dwFVF);

// Clear flags.
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
// Bits OR-ed to clear several buffers in one call, e.g. target and depth = 0x3.
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

// Vertex-buffer caps.
constexpr uint32_t D3DVBCAPS_DONOTCLIP = 0x1;
// D3DVBCAPS_SYSTEMMEMORY and D3DVBCAPS_WRITEONLY have the same values as DDSCAPS_SYSTEMMEMORY
// (0x800) and DDSCAPS_WRITEONLY (0x10000), and D3DVBCAPS_OPTIMIZED is the top bit of the word.
constexpr uint32_t D3DVBCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t D3DVBCAPS_WRITEONLY = 0x10000;
constexpr uint32_t D3DVBCAPS_OPTIMIZED = 0x80000000;

// Draw flags.
constexpr uint32_t D3DDP_WAIT = 0x1;

// Lights.
enum D3DLIGHTTYPE : uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };
// The largest light range Direct3D accepts (the float with bits 0x5F7FFFFF).
constexpr float D3DLIGHT_RANGE_MAX = 1.8446743e19f;
