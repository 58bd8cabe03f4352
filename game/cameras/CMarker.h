#pragma once
// The marker above one race car: a geometry of the pool placed over the car, sized by its distance
// to the camera, kept upright and turned to face the camera.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CMarkerGeom.h"

class SgCamera;

class CMarker : public CVeskRC {
public:
    // Reads the "SCALE" section of "marker.ini" on the first construction of a run.
    CMarker(CMarkerGeom* pkGeom, SgAVObject* pkCarNode);
    ~CMarker() override;

    // The marker's scale at the distance from the camera; the "NO_SCALE" value means none.
    static float ScaleForDistance(float fDistance);

    // Applies the segments, places the root over the car for the camera and draws it alone;
    // false when it is too near, too small, or straight above the camera.
    bool Place(SgCamera* pkCamera, float fSize, bool bFlipped);

    CMarkerGeom* GetGeom() const { return m_spGeom.Get(); }
    void SetGeom(CMarkerGeom* pkGeom) { m_spGeom = pkGeom; }
    SgAVObject* GetCarNode() const { return m_spCarNode; }
    const SgPoint3& GetOffset() const { return m_kOffset; }

private:
    CVeskRCPtr<CMarkerGeom> m_spGeom;
    SgPoint3 m_kOffset{0.0f, 0.0f, 20.0f};
    SgPointer<SgAVObject> m_spCarNode;
};

// The settings file of the markers, of the data kind "ini".
const char* GetMarkerIniName();
