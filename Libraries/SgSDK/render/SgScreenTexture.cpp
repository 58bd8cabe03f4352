#include "Libraries/SgSDK/render/SgScreenTexture.h"

SG_IMPLEMENT_RTTI(SgScreenTexture, SgObject);

SgScreenTexture::SgScreenTexture() = default;

SgScreenTexture::~SgScreenTexture() = default;
