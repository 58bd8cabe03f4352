#include "Libraries/SgSDK/animation/SgPathController.h"

SG_IMPLEMENT_RTTI(SgPathController, SgTimeController);

SgPathController::~SgPathController() = default;
