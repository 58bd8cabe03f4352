/*
 * Builds a movie thumbnail record: an integer title Id, two strings for the VRF name and the movie
 * name, then an integer lock value.
 */
#include "game/database/CFDThumbnailMovie.h"

CFDThumbnailMovie::CFDThumbnailMovie() {
    m_pkTitleID = Add<CFixedPropIntType>("TitleID");
    m_pkVRFName = Add<CFixedPropStringType>("VRFName");
    m_pkMovieName = Add<CFixedPropStringType>("MovieName");
    m_pkLocked = Add<CFixedPropIntType>("Locked");
}

CFDThumbnailMovie::~CFDThumbnailMovie() = default;

CThumbnailMovie::~CThumbnailMovie() = default;
