#pragma once
// "CheapTrafficVehicle": the type through which the traffic generator makes its cars. Traffic cars
// are never built from scene nodes, so creating from a description makes nothing. The race gives
// the type two collision-group bits and the shared geometry cache of its physics boxes.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgGeometryCache.h"

class CAICheapTrafficVehicle;

class CAICheapTrafficVehicleType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "CheapTrafficVehicle";
    static constexpr const char* BOX_NODE_NAME = "TrafficBox";
    static constexpr int TEXTURE_QUALITY = 3;

    CAICheapTrafficVehicleType();
    ~CAICheapTrafficVehicleType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // The cars are made; their geometries are no longer needed here.
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    // A car of the traffic type's files "%s_0.ini" (kind "vehicle") with the engine sound of the
    // sound type, inactive and not yet in the level; null when its physics box cannot be had.
    CAICheapTrafficVehicle* CreateCar(const VeskString& kTypeName, const VeskString& kSoundType, const SgPoint3& kPosition,
                                      const SgMatrix3& kRotation, int iDetail, const CVeskGameObjectDescription& kContext);
    static const char* DetailSectionName(int iDetail);
    int GetDetail() const { return m_iDetail; }
    bool AreObjectsCreated() const { return m_bObjectsCreated; }
    int GetGeometryCount() const { return m_kGeometries.GetCount(); }

    // The level objects' group bit and a bit of the type's own, OR-ed into the cars' bodies.
    void SetGroupBits(uint32_t uiLevelGroupBit, uint32_t uiOwnGroupBit);
    uint32_t GetLevelGroupBit() const { return m_uiLevelGroupBit; }
    uint32_t GetOwnGroupBit() const { return m_uiOwnGroupBit; }
    // Counted; null lets go.
    void SetGeometryCache(CVeskSgGeometryCache* pkCache) { m_spGeometryCache = pkCache; }
    CVeskSgGeometryCache* GetGeometryCache() const { return m_spGeometryCache.Get(); }
    // The cache, made when the race gave none.
    CVeskSgGeometryCache* GetOrMakeGeometryCache();

    // Records the pair "name with color index"; false when this type already made it.
    bool UseColorPair(const VeskString& kCarName, int iColor);
    int GetUsedColorCount() const { return m_kUsedColors.GetCount(); }

private:
    int m_iDetail = 0;
    CVeskArray<SgPointer<SgNode>> m_kGeometries;
    bool m_bObjectsCreated = false;
    CVeskArray<VeskString> m_kUsedColors;
    uint32_t m_uiLevelGroupBit = 0;
    uint32_t m_uiOwnGroupBit = 0;
    CVeskRCPtr<CVeskSgGeometryCache> m_spGeometryCache;
};
