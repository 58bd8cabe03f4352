/*
 * The base answer: every object is drawn for every camera.
 */
#include "Libraries/SgSDK/core/SgCullingCallback.h"

bool SgCullingCallback::IsInViewRange(SgAVObject*, SgCamera*) { return true; }
