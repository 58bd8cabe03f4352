#pragma once
// A curve y = f(x) that can be evaluated; the physics layer reads its response curves into these.
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskFormula : public CVeskObject {
public:
    CVeskFormula() = default;
    CVeskFormula(const CVeskFormula&) = default;
    CVeskFormula& operator=(const CVeskFormula&) = default;
    // Virtual so that a formula owned through this base is destroyed whole.
    virtual ~CVeskFormula();

    virtual float Evaluate(float x) const = 0;
};
