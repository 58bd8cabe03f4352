#include "Libraries/SgSDK/render/SgFadeProperty.h"

SG_IMPLEMENT_RTTI(SgFadeProperty, SgProperty);

SgFadeProperty::SgFadeProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgFadeProperty::CreateClone() {
    SgFadeProperty* pkClone = new SgFadeProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}
