#pragma once
// "Text": a free text of a menu scene, laid out once on its node's text box from the settings of
// its own "Properties" section. It has no animations and does not lay itself out again.
#include "menu/CVeskMenuNode.h"
#include "menu/text/CVeskMenuTextGenerator.h"

class CVeskMenuText : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuText(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuText() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The generator's settings.
    void SetupFromProperties(CVeskIniSection* pkSection) override;

    CVeskMenuTextGenerator& GetGenerator() { return m_kGenerator; }

private:
    CVeskMenuTextGenerator m_kGenerator;
};
