#pragma once
// The "Finish" phase: the chase camera, handing over to placed cameras along the stretches of the
// track that the track's INI marks ("ReplayCam%d", one per chunk): a fixed camera watching the car,
// one dollying towards it, a differently tuned chase camera, or a rail camera. A placed camera
// takes the place of the controller's "Follow" property while the car is within its stretch.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CVeskCameraController.h"

class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;
class CVeskIniSection;
class CVeskRaceChunkSystem;

// One placed camera of the track, active while the car's chunk lies strictly within range of
// the track index.
struct CAppReplayCamera {
    int32_t m_iTrackIndex = 0;
    int32_t m_iRange = 10;
    float m_fFactor = 10.0f;
    // World coordinates, game units.
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    int32_t m_iDisableClipping = 0;
    int32_t m_iKind = 0;
};

class CAppReplayCameraController : public CVeskCameraController {
public:
    static constexpr const char* PHASE_NAME = "Finish";
    static constexpr const char* DYNAMIC_SECTION = "DynamicReplayCam";

    enum Kind { KIND_DEFAULT = 0, KIND_STATIC_VIEW, KIND_STATIC_ZOOM, KIND_DYNAMIC_VIEW, KIND_DYNAMIC_RAIL, KIND_COUNT };

    // "Default" 0, "Static View" 1, "Static Zoom" 2, "Dynamic View" 3, "Dynamic Rail" 4.
    class CReplayCameraTypesPairList : public CVeskIntPairList {
    public:
        CReplayCameraTypesPairList();
    };

    CAppReplayCameraController() : CVeskCameraController(PHASE_NAME) {}
    ~CAppReplayCameraController() override;

    // Builds the kinds' properties, then reads the placed cameras of the run's track.
    void OnInitialized() override;
    // Picks the placed camera of the car's chunk and switches when it changed.
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override {}
    void OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override {}
    virtual void SwitchToCamera(const CAppReplayCamera& kCamera);
    virtual void SwitchToDefault();

    // Null for none.
    void SetVehicle(CVeskGameObject* pkVehicle);
    CVeskGameObject* GetVehicle() const;

    // The list is emptied and read anew from the track INI, one section per chunk of the level's
    // race chunk system; a level without one reads nothing. Nothing is written to the file.
    void ReadReplayCameras(CVeskIniFile* pkTrackIni, CVeskGameLevel* pkLevel);
    // One section: the chunk system gives the track frame at chunk i, the level's physics world
    // the clipping ray.
    static CAppReplayCamera ReadReplayCamera(const CVeskIniSection& kSection, int iTrackIndex,
                                             const CVeskRaceChunkSystem& kChunks, CVeskGameLevel* pkLevel);
    // The kind of a "Type" name, any letter case; a name outside the table is "Default".
    static int KindOfType(const char* pcType);
    // The first camera whose stretch holds the chunk, -1 when none does.
    int FindCamera(int iChunk) const;

    int GetReplayCameraCount() const { return m_kReplayCameras.GetCount(); }
    const CAppReplayCamera& GetReplayCamera(int i) const { return m_kReplayCameras[i]; }
    int GetCurrentReplayCamera() const { return m_iCurrentReplayCamera; }
    CVeskCameraProperty* GetKindProperty(int iKind) const;

private:
    CVeskObjectRef m_kVehicle;
    CVeskArray<CAppReplayCamera> m_kReplayCameras;
    CVeskRCPtr<CVeskCameraProperty> m_aspKinds[KIND_COUNT];
    int m_iCurrentReplayCamera = -1;
};
