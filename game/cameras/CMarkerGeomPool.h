#pragma once
// The race's marker geometries by file name, each loaded once.
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/cameras/CMarkerGeom.h"

class CMarkerGeomPool : public CVeskRC {
public:
    // The data kind of the marker scenes.
    static constexpr const char* KIND = "Vrf";

    CMarkerGeomPool();
    ~CMarkerGeomPool() override;

    // The geometry of the file name (letter case ignored); null when it is not loaded.
    CMarkerGeom* Find(const char* pcFileName) const;
    // Loads the file of the data kind into the pool; null when the scene or its pivot is missing.
    CMarkerGeom* Load(const char* pcFileName, const SgColorA& kColor);
    // Find, then Load when bLoad is set and the file is not in the pool.
    CMarkerGeom* Get(const char* pcFileName, bool bLoad, const SgColorA& kColor);

    int GetCount() const { return static_cast<int>(m_kGeoms.size()); }
    CMarkerGeom* GetAt(int iIndex) const { return m_kGeoms[static_cast<size_t>(iIndex)].Get(); }

private:
    VeskString m_kKind;
    std::vector<CVeskRCPtr<CMarkerGeom>> m_kGeoms;
};
