#pragma once
// One reusable piece of camera behaviour: moving the camera after a car, drawing the sky box,
// running the level's visibility passes, drawing the head-up display. A controller calls its
// properties in its update order and in its render order; one property object may sit in several
// controllers, which share it through counted references.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;
class CVeskIniSection;
class CVeskSgCamera;
struct CVeskGameFrameInfo;

// Settings a property reads from its own section of the camera settings file.
class CVeskCameraPropertySettings {
public:
    virtual ~CVeskCameraPropertySettings();
    virtual void Read(CVeskIniSection* pkSection) = 0;
};

class CVeskCameraProperty : public CVeskRC {
public:
    explicit CVeskCameraProperty(const VeskString& kName = VeskString());
    ~CVeskCameraProperty() override;

    // The settings record Initialize has read; the base has none.
    virtual CVeskCameraPropertySettings* CreateSettings();
    virtual void ReleaseSettings();
    // Called when the property takes another's place in a controller.
    virtual void Reset();
    virtual void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera);
    // "static", "Follow" or the kind's own word; a controller finds its moving property by it.
    virtual VeskString GetTypeName() const = 0;
    // Reads the settings record, when the kind has one, from the section "<type name>_<name>".
    virtual void Initialize(CVeskIniFile* pkSettings);

    const VeskString& GetName() const { return m_kName; }
    CVeskCameraPropertySettings* GetSettings() const { return m_pkSettings; }

private:
    VeskString m_kName;
    CVeskCameraPropertySettings* m_pkSettings = nullptr;
};
