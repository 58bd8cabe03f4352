#include "Libraries/SgSDK/geometry/SgGeometry.h"

SG_IMPLEMENT_RTTI(SgGeometry, SgAVObject);

SgGeometry::SgGeometry() = default;

SgGeometry::~SgGeometry() = default;
