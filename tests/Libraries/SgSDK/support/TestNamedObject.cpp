/*
 * Registers a creator with the stream under the class's RTTI name, and clones by copying members
 * into a new default instance.
 */
#include "tests/Libraries/SgSDK/support/TestNamedObject.h"

#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(TestNamedObject, SgObjectNET);

void TestNamedObject::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

SgObject* TestNamedObject::CreateClone() {
    TestNamedObject* pkClone = new TestNamedObject;
    CopyMembers(pkClone);
    return pkClone;
}
