/*
 * Makes an object's holder lazily and stores it in the object's pointer, so the object holds the
 * first reference (count 0 to 1) and every later handle adds one.
 */
#include "Libraries/vesksupport2/CVeskObjectRefProp.h"

#include "Libraries/vesksupport2/CVeskObjectWithRefProp.h"

CVeskObjectRefProp::~CVeskObjectRefProp() = default;

CVeskObjectRefProp* CVeskObjectRefProp::GetOrCreate(CVeskObjectWithRefProp* object) {
    if (object->m_spRefProp.IsNull()) object->m_spRefProp = new CVeskObjectRefProp(object);
    return object->m_spRefProp.Get();
}
