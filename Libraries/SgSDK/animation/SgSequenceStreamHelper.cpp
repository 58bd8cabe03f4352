/*
 * Registers the runtime type of the sequence root object and supplies its factory and clone, which
 * copies only the named object's members.
 */
#include "Libraries/SgSDK/animation/SgSequenceStreamHelper.h"

SG_IMPLEMENT_RTTI(SgSequenceStreamHelper, SgObjectNET);

SgSequenceStreamHelper::~SgSequenceStreamHelper() = default;

SgObject* SgSequenceStreamHelper::CreateObject() { return new SgSequenceStreamHelper; }

SgObject* SgSequenceStreamHelper::CreateClone() {
    SgSequenceStreamHelper* pkClone = new SgSequenceStreamHelper;
    if (pkClone) CopyMembers(pkClone);
    return pkClone;
}
