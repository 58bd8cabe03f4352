#include "Libraries/SgSDK/animation/SgKeyframeController.h"

SG_IMPLEMENT_RTTI(SgKeyframeController, SgTimeController);

SgKeyframeController::~SgKeyframeController() = default;
