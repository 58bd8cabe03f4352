#pragma once
// What a visibility manager keeps with each object it places; the manager creates it when the
// object joins and hangs it on the object, which holds it counted.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameObject;

class CVeskGameObjectVizInfo : public CVeskRC {
public:
    CVeskGameObjectVizInfo() = default;
    ~CVeskGameObjectVizInfo() override;

    // Forgets where the object was, so that its next placement searches for it afresh (after it
    // was put down somewhere new).
    virtual void Reset(CVeskGameObject* pkOwner);
};
