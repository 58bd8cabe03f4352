#include "menu/CVeskMenuControl.h"

constinit const SgRuntimeType CVeskMenuControl::ms_RTTI("CVeskMenuControl", &CVeskMenuNode::ms_RTTI);

CVeskMenuControl::~CVeskMenuControl() = default;
