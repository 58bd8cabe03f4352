/*
 * Only the Text type's destructor is defined out of line.
 */
#include "menu/CVeskMenuTextType.h"

CVeskMenuTextType::~CVeskMenuTextType() = default;
