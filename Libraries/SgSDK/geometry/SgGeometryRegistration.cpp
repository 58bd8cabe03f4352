/*
 * Registers each geometry class that scene files may name with the stream's loader table, keyed by
 * the name of the class's runtime type, and installs the skin instance's check of plain links.
 * Loading a file that names one of these classes relies on that class's loader being registered
 * first, so SgRegisterGeometry belongs before such loads. The test reset goes to the process-wide
 * geometry state alone.
 */
#include "Libraries/SgSDK/geometry/SgGeometryRegistration.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgLines.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/geometry/SgTriangles.h"
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"

// Each call pairs the runtime type name with the class's CreateObject factory, which makes an
// object with no data yet for LoadBinary to fill; as SgLines and SgLinesData show, that is the
// default-constructed object. Drawable kinds and data kinds are registered alike, so both a
// drawable and the data it links to can be created.
void SgRegisterGeometry() {
    SgStream::RegisterLoader(SgScreenPolygon::ms_RTTI.GetName(), &SgScreenPolygon::CreateObject);
    SgStream::RegisterLoader(SgSkinInstance::ms_RTTI.GetName(), &SgSkinInstance::CreateObject);
    SgStream::RegisterLoader(SgSkinData::ms_RTTI.GetName(), &SgSkinData::CreateObject);
    SgStream::RegisterLoader(SgSkinPartition::ms_RTTI.GetName(), &SgSkinPartition::CreateObject);
    SgStream::RegisterLoader(SgTriShape::ms_RTTI.GetName(), &SgTriShape::CreateObject);
    SgStream::RegisterLoader(SgTriShapeData::ms_RTTI.GetName(), &SgTriShapeData::CreateObject);
    SgStream::RegisterLoader(SgTriShapeDynamicData::ms_RTTI.GetName(), &SgTriShapeDynamicData::CreateObject);
    SgStream::RegisterLoader(SgTriangles::ms_RTTI.GetName(), &SgTriangles::CreateObject);
    SgStream::RegisterLoader(SgTrianglesData::ms_RTTI.GetName(), &SgTrianglesData::CreateObject);
    SgStream::RegisterLoader(SgTriStrip::ms_RTTI.GetName(), &SgTriStrip::CreateObject);
    SgStream::RegisterLoader(SgTriStripData::ms_RTTI.GetName(), &SgTriStripData::CreateObject);
    SgStream::RegisterLoader(SgTriStrips::ms_RTTI.GetName(), &SgTriStrips::CreateObject);
    SgStream::RegisterLoader(SgTriStripsData::ms_RTTI.GetName(), &SgTriStripsData::CreateObject);
    SgStream::RegisterLoader(SgLines::ms_RTTI.GetName(), &SgLines::CreateObject);
    SgStream::RegisterLoader(SgLinesData::ms_RTTI.GetName(), &SgLinesData::CreateObject);
    // The only held-link check set here comes from SgSkinInstance.
    SgStream::SetHeldLinkCheck(&SgSkinInstance::PlainLinksAreHeld);
}

// Resets only the geometry state (identity counter, stored effect state, strip walk); the loaders
// registered above stay registered.
void SgGeometryResetForTests() { SgGeometryState::ResetForTests(); }
