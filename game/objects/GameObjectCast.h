#pragma once
// Object types that build on another type's CreateObject take its object only when it is of their
// class; any other object is deleted.
#include "game/objects/CVeskGameObject.h"

template <class T>
T* CastOrDelete(CVeskGameObject* pkObject) {
    T* pkCast = dynamic_cast<T*>(pkObject);
    if (!pkCast) delete pkObject;
    return pkCast;
}
