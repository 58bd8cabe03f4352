#pragma once
// The shared holder between a CVeskObjectWithRefProp and the CVeskObjectRef handles that name it.
// While the object lives it holds one reference itself; each handle holds one more. When the
// object dies it clears the target, so that the handles read null instead of a dangling pointer.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskObjectWithRefProp;

class CVeskObjectRefProp : public CVeskRC {
public:
    explicit CVeskObjectRefProp(CVeskObjectWithRefProp* target) : m_pkTarget(target) {}
    ~CVeskObjectRefProp() override;

    // The object's holder, made on first use (held by the object, count 1); null only when
    // memory runs out.
    static CVeskObjectRefProp* GetOrCreate(CVeskObjectWithRefProp* object);

    CVeskObjectWithRefProp* GetTarget() const { return m_pkTarget; }
    void SetTarget(CVeskObjectWithRefProp* target) { m_pkTarget = target; }

private:
    CVeskObjectWithRefProp* m_pkTarget;
};
