/*
 * Defines TestTexture's runtime type record and registers its factory under that type name.
 */
#include "tests/Libraries/SgSDK/render/TestTexture.h"

#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(TestTexture, SgTexture);

void TestTexture::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &TestTexture::CreateObject); }
