#pragma once
// "ControlPlaceholder": marks a place in a menu scene with a file name and a scale, read like any
// properties; the menu framework itself uses neither.
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"

class CVeskMenuControlPlaceholder : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;
    static constexpr const char* TYPE_NAME = "ControlPlaceholder";

    CVeskMenuControlPlaceholder(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlPlaceholder() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    CVeskMenuPropertyString* GetFilenameProperty() const { return m_spFilename.Get(); }
    CVeskMenuPropertyFloat* GetScaleProperty() const { return m_spScale.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyString> m_spFilename;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScale;
};

class CVeskMenuControlPlaceholderType : public CVeskMenuControlType {
public:
    CVeskMenuControlPlaceholderType() : CVeskMenuControlType(CVeskMenuControlPlaceholder::TYPE_NAME) {}
    ~CVeskMenuControlPlaceholderType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        return new CVeskMenuControlPlaceholder(kName, this);
    }
};
