/*
 * Keeps the installed factory in a function-local static shared by Install, Reset and Create;
 * Create calls the factory only when one is set.
 */
#include "shell/SgAppFactory.h"

namespace {

SgAppFactoryFunction& Factory() {
    static SgAppFactoryFunction pfnFactory = nullptr;
    return pfnFactory;
}

}  // namespace

void SgAppFactory::Install(SgAppFactoryFunction pfnFactory) { Factory() = pfnFactory; }

void SgAppFactory::Reset() { Factory() = nullptr; }

SgApplication* SgAppFactory::Create() { return Factory() ? Factory()() : nullptr; }
