#pragma once
// What a visibility manager keeps with each object it places; the object holds it counted.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameObjectVizInfo : public CVeskRC {
public:
    // Forgets where the object was, so that the manager searches for it anew.
    virtual void Reset() {}
};
