#pragma once
// "Text": makes a free text node for a scene node, named "Text%d" by the type's count when the
// node's text names none, and lays its text out at once.
#include "menu/CVeskMenuNodeType.h"

class CVeskMenuTextType : public CVeskMenuNodeType {
public:
    static constexpr const char* TYPE_NAME = "Text";

    CVeskMenuTextType() : CVeskMenuNodeType(TYPE_NAME) {}
    ~CVeskMenuTextType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
