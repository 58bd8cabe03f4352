#include "menu/CVeskMenuWindow.h"

constinit const SgRuntimeType CVeskMenuWindow::ms_RTTI("CVeskMenuWindow", &CVeskMenuControl::ms_RTTI);

CVeskMenuWindow::~CVeskMenuWindow() = default;
