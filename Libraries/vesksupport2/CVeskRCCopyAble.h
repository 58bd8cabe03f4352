#pragma once
// A shared framework object that may also be copied. The count follows the rules of CVeskRC; a
// copy starts with nobody holding it.
#include "Libraries/vesksupport2/CVeskRefCount.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskRCCopyAble : public CVeskRefCount<CVeskObjectVirtual> {
public:
    CVeskRCCopyAble() = default;
    CVeskRCCopyAble(const CVeskRCCopyAble& other) = default;
    CVeskRCCopyAble& operator=(const CVeskRCCopyAble& other) = default;
    ~CVeskRCCopyAble() override;
};
