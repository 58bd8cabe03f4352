#pragma once
// A set of strings, compared byte by byte, through which equal texts come to share one buffer.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskStringPool : public CVeskRC {
public:
    CVeskStringPool();
    ~CVeskStringPool() override;

    // The pooled string equal to the text; the text itself joins the pool when none is.
    VeskString Share(const VeskString& text);
    int GetCount() const { return m_kStrings.GetCount(); }

private:
    CVeskSortedArray<VeskString> m_kStrings;
};
