/*
 * The constructor keeps only the car node; the INI, the level and CreateSun's arguments are
 * ignored.
 */
#include "game/vehicles/CVehicleLighting.h"

CVehicleLighting::CVehicleLighting(SgNode* pkCarNode, CVeskIniFile*, CVeskGameLevel*) : m_spCarNode(pkCarNode) {}

CVehicleLighting::~CVehicleLighting() = default;

void CVehicleLighting::CreateSun(const CVeskGameFrameInfo&, CVeskIniSection*) {}
