/*
 * A menu node holding a text generator named like the node; the section given at setup supplies
 * all of the generator's settings.
 */
#include "menu/text/CVeskMenuText.h"

constinit const SgRuntimeType CVeskMenuText::ms_RTTI("CVeskMenuText", &CVeskMenuNode::ms_RTTI);

CVeskMenuText::CVeskMenuText(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuNode(kName, pkType), m_kGenerator(kName) {}

CVeskMenuText::~CVeskMenuText() = default;

void CVeskMenuText::SetupFromProperties(CVeskIniSection* pkSection) { m_kGenerator.ReadSettings(pkSection); }
