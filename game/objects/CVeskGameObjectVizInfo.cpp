/*
 * Default visibility record, which keeps nothing and so has nothing to reset.
 */
#include "game/objects/CVeskGameObjectVizInfo.h"

CVeskGameObjectVizInfo::~CVeskGameObjectVizInfo() = default;

void CVeskGameObjectVizInfo::Reset(CVeskGameObject*) {}
