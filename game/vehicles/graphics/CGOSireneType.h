#pragma once
// "Sirene": makes the sirens of police cars from a node of the car's scene. The node's text
// gives the timing and the sound; its children typed "Corona" become the siren's coronas, ordered
// by their [sirene] "id", and its children marked [sirene] "glowable" its lenses.
#include "game/world/CRaceGameObjectEntityType.h"

class CGOSireneType : public CRaceGameObjectEntityType {
public:
    static constexpr const char* TYPE_NAME = "Sirene";
    // The coronas' visibility test and fade rates: a ray test, and switching without a fade.
    static constexpr int CORONA_VISIBILITY_TEST = 2;
    static constexpr float CORONA_RANGE = 1000.0f;

    CGOSireneType();
    ~CGOSireneType() override;

    // Missing settings are added to the node's text with their defaults.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
