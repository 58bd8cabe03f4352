#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

SG_IMPLEMENT_RTTI(SgTriBasedGeomData, SgGeometryData);
