#pragma once
// The object type of menu nodes. The menu framework's types create its controls; until then the
// base creates nothing, as every type does by default.
#include "game/objects/CVeskGameObjectType.h"

class CVeskMenuNodeType : public CVeskGameObjectType {
public:
    explicit CVeskMenuNodeType(const VeskString& kName) : CVeskGameObjectType(kName) {}
    ~CVeskMenuNodeType() override;
};
