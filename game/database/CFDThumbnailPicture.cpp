/*
 * Builds a picture thumbnail record: an integer title Id, a VRF name, a key list into the Picture
 * table, then an integer lock value.
 */
#include "game/database/CFDThumbnailPicture.h"

CFDThumbnailPicture::CFDThumbnailPicture() {
    m_pkTitleID = Add<CFixedPropIntType>("TitleID");
    m_pkVRFName = Add<CFixedPropStringType>("VRFName");
    m_pkPictureListIds = Add<CFixedPropFKListType>("PictureListIds");
    m_pkPictureListIds->SetTargetTable("Picture");
    m_pkLocked = Add<CFixedPropIntType>("Locked");
}

CFDThumbnailPicture::~CFDThumbnailPicture() = default;

CThumbnailPicture::~CThumbnailPicture() = default;
