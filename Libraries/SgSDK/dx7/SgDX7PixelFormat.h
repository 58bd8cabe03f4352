#pragma once
// Conversions between DirectDraw pixel formats and the engine's pixel formats.
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "platform/d3d7/D3D7Types.h"

SgPixelFormat SgDX7PixelFormatFromDD(const DDPIXELFORMAT& kFormat);
DDPIXELFORMAT SgDX7PixelFormatToDD(const SgPixelFormat& kFormat);
