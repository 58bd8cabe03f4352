#include "Libraries/SgSDK/render/SgTexturingProperty.h"

SG_IMPLEMENT_RTTI(SgTexturingProperty, SgProperty);

SgObject* SgTexturingProperty::CreateClone() {
    SgTexturingProperty* pkClone = new SgTexturingProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}
