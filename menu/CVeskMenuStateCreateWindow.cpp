#include "menu/CVeskMenuStateCreateWindow.h"

#include "menu/CVeskMenuLevel.h"
#include "menu/CVeskMenuWindow.h"

CVeskMenuWindow* CVeskMenuStateCreateWindow::CreateWindowAtOnce(CVeskMenuWindowType* pkType, const CVeskGameFrameInfo&,
                                                                CVeskMenuLevel* pkLevel) {
    if (!pkType || !pkLevel) return nullptr;
    CVeskMenuWindow* pkWindow = pkType->CreateWindow();
    if (!pkWindow) return nullptr;
    pkLevel->AddWindow(pkWindow);
    pkWindow->Create(pkLevel);
    return pkWindow;
}
