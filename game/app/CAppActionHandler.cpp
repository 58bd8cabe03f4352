#include "game/app/CAppActionHandler.h"

CAppActionHandler::~CAppActionHandler() = default;
