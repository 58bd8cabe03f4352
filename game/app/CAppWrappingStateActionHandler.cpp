#include "game/app/CAppWrappingStateActionHandler.h"

CAppWrappingStateActionHandler::~CAppWrappingStateActionHandler() = default;
