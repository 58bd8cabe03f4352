#include "menu/CVeskMenuNodeType.h"

CVeskMenuNodeType::~CVeskMenuNodeType() = default;
