/*
 * The out-of-line default destructor is the only definition given here.
 */
#include "game/objects/CBatchMgr.h"

CBatchMgr::~CBatchMgr() = default;
