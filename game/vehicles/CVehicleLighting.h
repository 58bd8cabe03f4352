#pragma once
// The light of each car and the track's sun lights. For now the car's lighting keeps its node and
// its switch and makes no light, and the sun's entry point makes nothing: the track keeps the
// lighting of its own scene until the vehicles' lighting builds the car light and the sun.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;
class CVeskIniSection;
struct CVeskGameFrameInfo;

class CVehicleLighting : public CVeskRC {
public:
    // The lighting of the car whose scene root is the node.
    CVehicleLighting(SgNode* pkCarNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    ~CVehicleLighting() override;

    void SetLightingOn(bool bOn) { m_bLightingOn = bOn; }
    bool IsLightingOn() const { return m_bLightingOn; }
    SgNode* GetCarNode() const { return m_spCarNode; }

    // The car light, made on first use; none is made yet, so false.
    bool CreateLight() { return false; }
    bool HasLight() const { return false; }
    // Whether the light's position or colour waits for an update: never without a light.
    bool NeedsPositionUpdate() const { return false; }
    bool NeedsColorUpdate() const { return false; }
    void UpdatePosition(const SgPoint3&, const CVeskGameFrameInfo&) {}
    void UpdateColor(const CVeskGameFrameInfo&) {}

    // A sun light from the section (keys added with their defaults) under the level's scene root,
    // with a sun object of the level's "Sun" type; the level is the information's.
    static void CreateSun(const CVeskGameFrameInfo& kInfo, CVeskIniSection* pkSection);

private:
    SgPointer<SgNode> m_spCarNode;
    bool m_bLightingOn = false;
};
