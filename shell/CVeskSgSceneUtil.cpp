/*
 * Reads colours and points from comma lists with VeskListItemFloat, formats points for logs, and
 * measures the signed angle between 2D directions. It also switches camera culling planes through
 * bit 0-31 of the first word of the camera's plane state, where a set bit means the plane is off,
 * and writes pixel data as uncompressed TGA. DisableCameraPlanes and RestoreCameraPlanes work as a
 * pair: the mask one returns is what the other takes, and both keep the camera's active plane
 * count in step with the bits they change.
 */
#include "shell/CVeskSgSceneUtil.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgBinaryStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"

SgColorA ParseColorA(const char* pcText, int iScaleMode) {
    SgColorA kColor(VeskListItemFloat(pcText, ',', 0), VeskListItemFloat(pcText, ',', 1),
                    VeskListItemFloat(pcText, ',', 2), VeskListItemFloat(pcText, ',', 3));
    // "255,128,0,255" in mode 0 has r > 1.001, so every component is scaled, giving 1, about
    // 0.502, 0 and 1. "1,0.5,0,1" in mode 0 is kept as read.
    bool bScale = iScaleMode == 255;
    if (iScaleMode == 0) {
        bScale = kColor.r > 1.001f || kColor.g > 1.001f || kColor.b > 1.001f || kColor.a > 1.001f;
    }
    if (bScale) {
        // 1/255: multiplying by it maps 0..255 onto 0..1.
        constexpr float kInv255 = 0.003921569f;
        kColor.r *= kInv255;
        kColor.g *= kInv255;
        kColor.b *= kInv255;
        kColor.a *= kInv255;
    }
    return kColor;
}

SgPoint3 ParsePoint3(const char* pcText) {
    return SgPoint3(VeskListItemFloat(pcText, ',', 0), VeskListItemFloat(pcText, ',', 1),
                    VeskListItemFloat(pcText, ',', 2));
}

VeskString FormatPoint3List(const SgPoint3& kPoint, int iPrecision) {
    // With precision 1, (1, 2.5, -3) gives "1.0, 2.5, -3.0".
    return VeskString::Format("%.*f, %.*f, %.*f", iPrecision, static_cast<double>(kPoint.x), iPrecision,
                              static_cast<double>(kPoint.y), iPrecision, static_cast<double>(kPoint.z));
}

VeskString FormatPoint3(const SgPoint3& kPoint) {
    // Always two decimals in brackets: (1, 2.5, -3) gives "[ 1.00, 2.50, -3.00 ]".
    return VeskString::Format("[ %.*f, %.*f, %.*f ]", 2, static_cast<double>(kPoint.x), 2,
                              static_cast<double>(kPoint.y), 2, static_cast<double>(kPoint.z));
}

namespace {

SgPoint2 Unit2D(const SgPoint2& kV) {
    const float fLength = std::sqrt(kV.x * kV.x + kV.y * kV.y);
    // A near-zero vector becomes (0,0), so SignedAngle2D with it gets a dot of 0 and returns pi/2.
    if (fLength <= 1e-6f) return SgPoint2(0.0f, 0.0f);
    return SgPoint2(kV.x / fLength, kV.y / fLength);
}

// A culling plane is active while its bit in the camera's plane state is clear.
bool IsPlaneActive(const unsigned int* puiState, unsigned int i) { return (puiState[0] & (1u << i)) == 0; }

}  // namespace

float SignedAngle2D(const SgPoint2& kA, const SgPoint2& kB) {
    const SgPoint2 kUa = Unit2D(kA);
    const SgPoint2 kUb = Unit2D(kB);
    float fDot = kUa.x * kUb.x + kUa.y * kUb.y;
    // Rounding may push the dot of two unit vectors just past 1, where acos has no value.
    if (fDot > 1.0f) fDot = 1.0f;
    if (fDot < -1.0f) fDot = -1.0f;
    const float fAngle = std::acos(fDot);
    // The sign comes from the 2D cross product. For a=(1,0) and b=(0,1), the dot is 0, so the
    // angle is pi/2; the cross is 1 > 0, so the result is -pi/2.
    return kUa.x * kUb.y - kUa.y * kUb.x > 0.0f ? -fAngle : fAngle;
}

bool IsSphereOutsideCameraPlanes(const SgCamera* pkCamera, const SgBound& kBound) {
    const SgTArray<SgPlane*>& kPlanes = pkCamera->GetCullingPlanes();
    // Walks planes from last to first, skips null entries and ignores their active state. A signed
    // distance of at most minus the radius puts the whole sphere behind the plane; touching counts
    // as outside.
    for (unsigned int i = kPlanes.GetSize(); i-- > 0;) {
        const SgPlane* pkPlane = kPlanes.GetAt(i);
        if (pkPlane && pkPlane->Distance(kBound.m_kCenter) <= -kBound.m_fRadius) return true;
    }
    return false;
}

int DisableCameraPlanes(SgCamera* pkCamera, uint32_t& uiMaskOut) {
    unsigned int auiState[4];
    // Copies all four state words, though only word 0 is edited, and writes them all back.
    for (int i = 0; i < 4; ++i) auiState[i] = pkCamera->GetPlaneState()[i];
    const unsigned int uiCount = pkCamera->GetCullingPlanes().GetSize();
    int iSwitched = 0;
    uiMaskOut = 0;
    // With 6 planes and word 0 = 0b000100 (plane 2 already off), the mask becomes 0b111011, five
    // planes are switched, word 0 becomes 0b111111, and the active count drops by 5.
    for (unsigned int i = 0; i < uiCount && i < 32; ++i) {
        if (IsPlaneActive(auiState, i)) {
            uiMaskOut |= 1u << (i % 32);
            auiState[0] |= 1u << i;
            ++iSwitched;
        }
    }
    pkCamera->SetPlaneState(auiState);
    pkCamera->SetActivePlaneCount(pkCamera->GetActivePlaneCount() - static_cast<unsigned int>(iSwitched));
    return iSwitched;
}

int RestoreCameraPlanes(SgCamera* pkCamera, uint32_t uiMask) {
    unsigned int auiState[4];
    for (int i = 0; i < 4; ++i) auiState[i] = pkCamera->GetPlaneState()[i];
    const unsigned int uiCount = pkCamera->GetCullingPlanes().GetSize();
    unsigned int uiActive = pkCamera->GetActivePlaneCount();
    int iChanged = 0;
    // Feeding back the mask 0b111011 reactivates planes 0, 1, 3, 4 and 5, leaves plane 2 off and
    // returns 5. Planes whose state already matches the mask are not counted.
    for (unsigned int i = 0; i < uiCount && i < 32; ++i) {
        const bool bWanted = (uiMask & (1u << (i % 32))) != 0;
        if (bWanted == IsPlaneActive(auiState, i)) continue;
        if (bWanted) {
            auiState[0] &= ~(1u << i);
            ++uiActive;
        } else {
            auiState[0] |= 1u << i;
            --uiActive;
        }
        ++iChanged;
    }
    pkCamera->SetPlaneState(auiState);
    pkCamera->SetActivePlaneCount(uiActive);
    return iChanged;
}

// Neither check looks at its arguments: the tree check gives 0 and the object check gives false.
int DebugCheckGeometryTree(SgNode*, SgNode*) { return 0; }

bool DebugCheckGeometry(SgAVObject*) { return false; }

bool WritePixelDataTGA(SgBinaryStream& kFile, SgPixelData& kPixels) {
    // With no converter, or when conversion fails, false is returned before anything is written to
    // the file.
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    if (!pkConverter) return false;
    SgPointer<SgPixelData> spRgb = pkConverter->ConvertPixelData(kPixels, SgPixelFormat::RGB24, nullptr, false);
    if (!spRgb) return false;
    return WriteTGA(kFile, *spRgb, false);
}

bool WriteTGA(SgBinaryStream& kFile, const SgPixelData& kPixels, bool bAlpha) {
    unsigned int uiBits;
    switch (kPixels.GetPixelFormat().GetFormat()) {
        case SgPixelFormat::FMT_RGB: uiBits = 24; break;
        case SgPixelFormat::FMT_RGBA: uiBits = 32; break;
        case SgPixelFormat::FMT_PALETTE: uiBits = bAlpha ? 32 : 24; break;
        default: return false;
    }
    const unsigned int uiWidth = kPixels.GetWidth();
    const unsigned int uiHeight = kPixels.GetHeight();
    const unsigned int uiStride = kPixels.GetBytesPerPixel();
    // Pixels are read as bytes 2, 1, 0 (and 3): a smaller pixel would be read past its end.
    if (uiStride < uiBits / 8 || static_cast<size_t>(uiWidth) * uiHeight * uiStride > kPixels.GetLevelSize(0)) {
        return false;
    }
    // Standard TGA header: type 2 is uncompressed true colour, bytes 12-15 are width and height
    // low byte first, byte 16 is bits per pixel, and 0x20 in byte 17 puts the top row first.
    unsigned char aucHeader[18] = {};
    aucHeader[2] = 2;
    aucHeader[12] = static_cast<unsigned char>(uiWidth & 0xFF);
    aucHeader[13] = static_cast<unsigned char>(uiWidth >> 8);
    aucHeader[14] = static_cast<unsigned char>(uiHeight & 0xFF);
    aucHeader[15] = static_cast<unsigned char>(uiHeight >> 8);
    aucHeader[16] = static_cast<unsigned char>(uiBits);
    aucHeader[17] = 0x20;
    // A short write returns false at once.
    if (kFile.Write(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader)) return false;
    const unsigned char* pucRow = kPixels.GetLevelPixels(0);
    const unsigned int uiOut = uiBits / 8;
    unsigned char aucRow[4 * 1024];
    for (unsigned int y = 0; y < uiHeight; ++y) {
        unsigned int uiFill = 0;
        for (unsigned int x = 0; x < uiWidth; ++x) {
            const unsigned char* pucPixel = pucRow + static_cast<size_t>(y * uiWidth + x) * uiStride;
            // Source bytes 2, 1, 0 go out first because TGA stores blue, green, red.
            aucRow[uiFill++] = pucPixel[2];
            aucRow[uiFill++] = pucPixel[1];
            aucRow[uiFill++] = pucPixel[0];
            if (uiOut == 4) aucRow[uiFill++] = pucPixel[3];
            // The buffer is flushed when another four bytes might not fit, and at every row end. A
            // 24-bit row 2000 wide flushes after 1365 pixels (4095 bytes), then writes the
            // remaining 635 pixels (1905 bytes) at the row's end.
            if (uiFill + 4 > sizeof(aucRow) || x + 1 == uiWidth) {
                if (kFile.Write(aucRow, uiFill) != uiFill) return false;
                uiFill = 0;
            }
        }
    }
    return true;
}
