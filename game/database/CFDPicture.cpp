/*
 * Builds a picture record: an integer title Id, a list of plain integers, then a VRF name string.
 */
#include "game/database/CFDPicture.h"

CFDPicture::CFDPicture() {
    m_pkTitleID = Add<CFixedPropIntType>("TitleID");
    m_pkInformationList = Add<CFixedPropIntListType>("InformationList");
    m_pkVRFName = Add<CFixedPropStringType>("VRFName");
}

CFDPicture::~CFDPicture() = default;

CPicture::~CPicture() = default;
