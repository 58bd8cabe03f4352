#include "Libraries/SgSDK/geometry/SgSkinInstance.h"

SG_IMPLEMENT_RTTI(SgSkinInstance, SgObject);

SgObject* SgSkinInstance::CreateObject() { return new SgSkinInstance; }
