#pragma once
// Camera properties and controllers that write what happens to them into a shared log, for the
// tests of the director framework and the race director.
#include <string>
#include <vector>

#include "game/cameras/CVeskCameraController.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamic.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"
#include "game/objects/CVeskGameObjectVizInfo.h"

using CameraLog = std::vector<std::string>;

// A moving property of the type name, or a static one when the type name is null. Lines:
// "<name> activate|deactivate|update|reset|destroyed", "<name> render <pass>".
class LoggedProperty : public CVeskCameraPropertyDynamic {
public:
    LoggedProperty(const char* pcName, CameraLog* pkLog, const char* pcTypeName = "Follow")
        : CVeskCameraPropertyDynamic(VeskString(pcName)), m_pkLog(pkLog), m_kTypeName(pcTypeName) {}
    ~LoggedProperty() override { Log("destroyed"); }

    VeskString GetTypeName() const override { return m_kTypeName; }
    void Reset() override { Log("reset"); }
    void OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("activate"); }
    void OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("deactivate"); }
    void OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("update"); }
    void OnRender(const CVeskGameFrameInfo&, int iPass, CVeskSgCamera*) override {
        Log("render " + std::to_string(iPass));
    }

private:
    void Log(const std::string& kWhat) { m_pkLog->push_back(std::string(GetName().GetText()) + " " + kWhat); }
    CameraLog* m_pkLog;
    VeskString m_kTypeName;
};

class LoggedStaticProperty : public CVeskCameraPropertyStatic {
public:
    LoggedStaticProperty(const char* pcName, CameraLog* pkLog) : CVeskCameraPropertyStatic(VeskString(pcName)), m_pkLog(pkLog) {}
    ~LoggedStaticProperty() override { Log("destroyed"); }
    void OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("activate"); }
    void OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("deactivate"); }
    void OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("update"); }
    void OnRender(const CVeskGameFrameInfo&, int iPass, CVeskSgCamera*) override {
        Log("render " + std::to_string(iPass));
    }

private:
    void Log(const std::string& kWhat) { m_pkLog->push_back(std::string(GetName().GetText()) + " " + kWhat); }
    CameraLog* m_pkLog;
};

// Lines: "<phase> activate|deactivate|update|destroyed" for its own operations.
class LoggedController : public CVeskCameraController {
public:
    LoggedController(const char* pcName, CameraLog* pkLog) : CVeskCameraController(VeskString(pcName)), m_pkLog(pkLog) {}
    ~LoggedController() override { Log("destroyed"); }
    void OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("activate"); }
    void OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("deactivate"); }
    void OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) override { Log("update"); }
    void OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) override { Log("own render"); }

private:
    void Log(const std::string& kWhat) { m_pkLog->push_back(std::string(GetName().GetText()) + " " + kWhat); }
    CameraLog* m_pkLog;
};

// Writes "viz reset" when its owner was put down anew.
class LoggedVizInfo : public CVeskGameObjectVizInfo {
public:
    explicit LoggedVizInfo(CameraLog* pkLog) : m_pkLog(pkLog) {}
    void Reset(CVeskGameObject*) override { m_pkLog->push_back("viz reset"); }

private:
    CameraLog* m_pkLog;
};
