/*
 * Builds the gallery record from four key lists: one list of movie thumbnails, then three lists
 * that all point at the same ThumbnailPicture table.
 */
#include "game/database/CFDMedia.h"

CFDMedia::CFDMedia() {
    m_pkMovieIds = Add<CFixedPropFKListType>("MovieIds");
    m_pkMovieIds->SetTargetTable("ThumbnailMovie");
    m_pkCastIds = Add<CFixedPropFKListType>("CastIds");
    m_pkCastIds->SetTargetTable("ThumbnailPicture");
    m_pkSeriesIds = Add<CFixedPropFKListType>("SeriesIds");
    m_pkSeriesIds->SetTargetTable("ThumbnailPicture");
    m_pkExtraIds = Add<CFixedPropFKListType>("ExtraIds");
    m_pkExtraIds->SetTargetTable("ThumbnailPicture");
}

CFDMedia::~CFDMedia() = default;

CMedia::~CMedia() = default;
