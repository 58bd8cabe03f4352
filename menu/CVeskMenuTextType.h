#pragma once
// "Text": the menu framework's plain text nodes. Until the framework's text node comes, the type
// is only registered and, as every node type by default, creates nothing.
#include "menu/CVeskMenuNodeType.h"

class CVeskMenuTextType : public CVeskMenuNodeType {
public:
    static constexpr const char* TYPE_NAME = "Text";

    CVeskMenuTextType() : CVeskMenuNodeType(TYPE_NAME) {}
    ~CVeskMenuTextType() override;
};
