#pragma once
// "CheapTrafficVehicle": the type through which the traffic generator makes its cars. Traffic cars
// are never built from scene nodes, so creating from a description makes nothing. The race gives
// the type two collision-group bits and the shared geometry cache of its physics boxes; the cars
// themselves come with the AI's own classes.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgGeometryCache.h"

class CAICheapTrafficVehicleType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "CheapTrafficVehicle";

    CAICheapTrafficVehicleType();
    ~CAICheapTrafficVehicleType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;

    // The level objects' group bit and a bit of the type's own, OR-ed into the cars' bodies.
    void SetGroupBits(uint32_t uiLevelGroupBit, uint32_t uiOwnGroupBit);
    uint32_t GetLevelGroupBit() const { return m_uiLevelGroupBit; }
    uint32_t GetOwnGroupBit() const { return m_uiOwnGroupBit; }
    // Counted; null lets go.
    void SetGeometryCache(CVeskSgGeometryCache* pkCache) { m_spGeometryCache = pkCache; }
    CVeskSgGeometryCache* GetGeometryCache() const { return m_spGeometryCache.Get(); }

private:
    uint32_t m_uiLevelGroupBit = 0;
    uint32_t m_uiOwnGroupBit = 0;
    CVeskRCPtr<CVeskSgGeometryCache> m_spGeometryCache;
};
