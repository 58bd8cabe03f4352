/*
 * Builds the placeholder control with two properties, a "Filename" that starts empty and a "Scale"
 * that starts at 1. Both are given this control as their owner in the constructor body, once the
 * initializer list has created them.
 */
#include "menu/controls/CVeskMenuControlPlaceholder.h"

constinit const SgRuntimeType CVeskMenuControlPlaceholder::ms_RTTI("CVeskMenuControlPlaceholder",
                                                                   &CVeskMenuControl::ms_RTTI);

CVeskMenuControlPlaceholder::CVeskMenuControlPlaceholder(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType),
      m_spFilename(new CVeskMenuPropertyString("Filename", VeskString(), false)),
      m_spScale(new CVeskMenuPropertyFloat("Scale", 1.0f, false)) {
    m_spFilename->SetOwner(this);
    m_spScale->SetOwner(this);
}

CVeskMenuControlPlaceholder::~CVeskMenuControlPlaceholder() = default;

CVeskMenuControlPlaceholderType::~CVeskMenuControlPlaceholderType() = default;
