#pragma once
// "GhostCar": the time trial's ghost, a see-through graphical car with no physics that the motion
// recorder poses along the kept lap; its wheels turn with the distance it moves.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"

class CAppGhostVehicle : public CVeskGameObjectGraphicalVehicle {
public:
    // The constant extra turn of the wheels each update.
    static constexpr float WHEEL_EXTRA_TURN = 0.45f;
    // The wheel size the physics skin stands for.
    static constexpr float PHYSICS_SKIN_WHEEL_SIZE = 9.0f;

    CAppGhostVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppGhostVehicle() override;

    // Turns the wheels, updates the node at the frame's time and re-places the ghost in the
    // visibility manager.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Every material three quarters as opaque and blended, vertex colours as emissive sources,
    // and the node blended and fading.
    void MakeTransparent();
    // Shows or hides the ghost's node (its app-culled flag) and the part.
    void Show(bool bShow);
    bool IsShown() const;

private:
    SgPoint3 m_kPreviousPosition{0.0f, 0.0f, 0.0f};
};

class CAppGhostVehicleType : public CVeskGameObjectGraphicalVehicleType {
public:
    static constexpr const char* TYPE_NAME = "GhostCar";

    CAppGhostVehicleType() : CVeskGameObjectGraphicalVehicleType(VeskString(TYPE_NAME)) {}
    ~CAppGhostVehicleType() override;

    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // CreateGhost.
    CVeskGameObject* Create(const CArgs& kArgs, CVeskGameLevel* pkLevel) override;
    // The graphical car made as the base type makes it, bound to its root with dynamic
    // visibility, transparent and hidden.
    CAppGhostVehicle* CreateGhost(const CArgs& kArgs, CVeskGameLevel* pkLevel);
};
