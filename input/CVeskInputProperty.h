#pragma once
// The kind of value every device creates for its keys, buttons and axes.
#include "input/CVeskIOProperty.h"

class CVeskInputProperty : public CVeskIOProperty {
public:
    using CVeskIOProperty::CVeskIOProperty;
};
