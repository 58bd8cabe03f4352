#pragma once
// Small scene operations the framework's subsystems share: colours and points read from INI
// values, points formatted for logs, the signed angle between two 2D directions, switching a
// camera's culling planes off and back on around drawing that must not be culled, a sphere test
// against the camera's planes, and TGA output for screenshots.
#include <cstdint>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgBinaryStream;
class SgCamera;
class SgAVObject;
class SgNode;
class SgPixelData;

// "r,g,b,a" (missing items 0). Scale mode 255 always divides by 255; scale mode 0 divides by 255
// only when a component exceeds 1.001, so colours may be written in either range; any other mode
// keeps the values as read.
SgColorA ParseColorA(const char* pcText, int iScaleMode);
SgPoint3 ParsePoint3(const char* pcText);
VeskString FormatPoint3List(const SgPoint3& kPoint, int iPrecision);
VeskString FormatPoint3(const SgPoint3& kPoint);
// Radians between the directions, negative when b lies counter-clockwise of a (y up); a vector no
// longer than 1e-6 counts as zero.
float SignedAngle2D(const SgPoint2& kA, const SgPoint2& kB);

// True when the sphere lies wholly outside any of the camera's culling planes, active or not.
bool IsSphereOutsideCameraPlanes(const SgCamera* pkCamera, const SgBound& kBound);
// Switches every active culling plane off, noting it in bit i (mod 32) of the mask; returns how
// many were switched.
int DisableCameraPlanes(SgCamera* pkCamera, uint32_t& uiMaskOut);
// Gives each plane the active state of its bit in the mask; returns how many changed.
int RestoreCameraPlanes(SgCamera* pkCamera, uint32_t uiMask);

// Debug checks of geometry, kept for their callers; they change nothing.
int DebugCheckGeometryTree(SgNode* pkNode, SgNode* pkOther);
bool DebugCheckGeometry(SgAVObject* pkObject);

// The pixel data converted to 24-bit RGB and written as TGA; false when it cannot be converted or
// written.
bool WritePixelDataTGA(SgBinaryStream& kFile, SgPixelData& kPixels);
// An uncompressed true-colour TGA, top row first: RGB data at 24 bits, RGBA at 32, palette data at
// 32 with the alpha flag and 24 without; other formats write nothing and give false.
bool WriteTGA(SgBinaryStream& kFile, const SgPixelData& kPixels, bool bAlpha);
