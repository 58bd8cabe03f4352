#pragma once
// The menu framework's game object on one node of a menu scene, as far as the overlay elements of
// the race need it: the node's named animations (ranges of the scene's time line) and its
// "Properties" section handed to SetupFromProperties. The menu framework's own controls, the
// animation queue and properties read from external INI files come with that framework.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObject.h"

class CVeskIniFile;
class CVeskIniSection;

// One line of the "Animations" section: "name=start frame,end frame,duration in 1/100 s".
struct CVeskMenuAnimation {
    static constexpr float kFrameTime = 0.033333335f;

    VeskString m_kName;
    int m_iStartFrame = 0;
    int m_iEndFrame = 0;
    float m_fDuration = 0.0f;
    float GetStartTime() const { return static_cast<float>(m_iStartFrame) * kFrameTime; }
    float GetEndTime() const { return static_cast<float>(m_iEndFrame) * kFrameTime; }
};

class CVeskMenuNode : public CVeskGameObject {
public:
    CVeskMenuNode(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskGameObject(kName, pkType) {}
    ~CVeskMenuNode() override;

    // Receives the node's "Properties" section (null when it has none); the node itself does
    // nothing with it.
    virtual void SetupFromProperties(CVeskIniSection* pkSection);

    // Replaces the animations by the lines of the text's "Animations" section, in order.
    void ReadAnimations(CVeskIniFile* pkIni);
    // Hands the text's "Properties" section to SetupFromProperties.
    void ReadProperties(CVeskIniFile* pkIni);

    int GetAnimationCount() const { return m_kAnimations.GetCount(); }
    const CVeskMenuAnimation& GetAnimation(int i) const { return *m_kAnimations[i]; }
    void ClearAnimations();

private:
    CVeskArray<CVeskMenuAnimation*> m_kAnimations;
};
