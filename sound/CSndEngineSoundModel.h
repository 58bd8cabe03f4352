#pragma once
// A car's engine heard as looping layers whose volume and pitch follow the engine speed. The
// engine-sound file describes the gears' speed ranges and, per layer and gear, the control-point
// curves that turn the engine speed's percentage of the gear's range into a volume and a pitch
// change; one curve set applies while the car accelerates, one otherwise.
//
// The car's audible part owns the model. Until the first successful Load every operation but Load
// does nothing.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndListenerId.h"

class CSndEngineSoundLayer;
class CVeskIniFile;

class CSndEngineSoundModel : public CVeskObjectNoCopy {
public:
    CSndEngineSoundModel() = default;
    // The layers' sources go with it.
    ~CSndEngineSoundModel();

    // Reads the file, or reads it again from disk once loaded: the speed ranges and curves are
    // replaced in place, the sources are kept and a change of a layer's "Enabled" applies at once.
    // The first load makes each layer's source, flat (listener 0) for a 2D model and placed for
    // the listener otherwise. False at the first fault, with its text in GetLastError and in an
    // "Error.log" line naming the file; what was read up to it is kept and the model stays as
    // loaded as it was.
    bool Load(const VeskString& kIniPath, bool b2D, CSndListenerId kListener);
    // Every enabled layer starts looping, silent until the first Update.
    void Start();
    // The gear (clamped to the gears the file describes), the engine speed and whether the car
    // accelerates set every enabled layer's volume and pitch.
    void Update(int iGear, int iEngineSpeed, bool bUp);
    // Off stops every layer; on resumes the started, enabled layers that do not play, silent
    // until the next Update.
    void SetEnabled(bool bEnabled);
    // Metres and metres per second; a 2D model ignores both.
    void SetPosition(const SgPoint3& kPosition);
    void SetVelocity(const SgPoint3& kVelocity);

    bool IsLoaded() const { return m_bLoaded; }
    bool Is2D() const { return m_b2D; }
    int GetGearCount() const { return m_iGearCount; }
    int GetLayerCount() const { return m_kLayers.GetCount(); }
    CSndEngineSoundLayer* GetLayer(int iIndex) const {
        return iIndex >= 0 && iIndex < m_kLayers.GetCount() ? m_kLayers[iIndex] : nullptr;
    }
    int GetMinSpeed(int iGear) const { return iGear >= 0 && iGear < m_kMinSpeeds.GetCount() ? m_kMinSpeeds[iGear] : 0; }
    int GetMaxSpeed(int iGear) const { return iGear >= 0 && iGear < m_kMaxSpeeds.GetCount() ? m_kMaxSpeeds[iGear] : 0; }
    int GetPreviousPercentage() const { return m_iPreviousPercentage; }
    // The engine speed's percentage of the gear's range, 0..100.
    int GetPercentage(int iGear, int iEngineSpeed) const;

    // The text of the last failed Load of any model; empty when none failed.
    static const VeskString& GetLastError();

private:
    // Load without its log line.
    bool ReadFile(const VeskString& kIniPath, bool b2D, CSndListenerId kListener);
    bool ReadGeneral(CVeskIniFile* pkIni, const VeskString& kIniPath);
    bool ReadLayer(CVeskIniFile* pkIni, const VeskString& kIniPath, int iLayer, CSndListenerId kListener);
    // Volume 0 and looping play, for a layer that should sound and does not.
    static void Resume(CSndEngineSoundLayer* pkLayer);

    // Owned, in layer order.
    CVeskArray<CSndEngineSoundLayer*> m_kLayers;
    int32_t m_iGearCount = 0;
    int32_t m_iLayerCount = 0;
    CVeskArray<int32_t> m_kMinSpeeds;
    CVeskArray<int32_t> m_kMaxSpeeds;
    bool m_bLoaded = false;
    bool m_b2D = true;
    int32_t m_iPreviousPercentage = 0;
};
