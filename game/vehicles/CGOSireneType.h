#pragma once
// "Sirene": the sirens on police cars' scenes. For now the type is registered and makes nothing;
// the coronas, glowing lenses and siren sound come with the sirens' own work.
#include "game/objects/CVeskGameObjectType.h"

class CGOSireneType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Sirene";

    CGOSireneType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CGOSireneType() override;
};
