/*
 * Keeps each loaded marker geometry under its file name. Get looks one up with letter case
 * ignored, and loads it on a miss when asked.
 */
#include "game/cameras/CMarkerGeomPool.h"

#include <strings.h>

#include "shell/CVeskSgApplication.h"

CMarkerGeomPool::CMarkerGeomPool() : m_kKind(KIND) {}

CMarkerGeomPool::~CMarkerGeomPool() = default;

CMarkerGeom* CMarkerGeomPool::Find(const char* pcFileName) const {
    for (const CVeskRCPtr<CMarkerGeom>& spGeom : m_kGeoms)
        if (strcasecmp(spGeom->GetFileName().GetText(), pcFileName) == 0) return spGeom.Get();
    return nullptr;
}

CMarkerGeom* CMarkerGeomPool::Load(const char* pcFileName, const SgColorA& kColor) {
    const VeskString kPath = CVeskSgApplication::DataPath(m_kKind.GetText(), pcFileName);
    CVeskRCPtr<CMarkerGeom> spGeom = CMarkerGeom::Load(kPath.GetText(), pcFileName, kColor);
    // A failed load is not kept, so a later Get tries again.
    if (!spGeom.IsValid()) return nullptr;
    m_kGeoms.push_back(spGeom);
    return spGeom.Get();
}

CMarkerGeom* CMarkerGeomPool::Get(const char* pcFileName, bool bLoad, const SgColorA& kColor) {
    // The colour is used only when loading, so a found geometry keeps its sign colour.
    if (CMarkerGeom* pkGeom = Find(pcFileName)) return pkGeom;
    return bLoad ? Load(pcFileName, kColor) : nullptr;
}
