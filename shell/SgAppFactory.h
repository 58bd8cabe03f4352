#pragma once
// The game's application factory, which the runner asks for the one application object. The
// program installs its factory at start-up; without one the runner gets no application.
class SgApplication;

using SgAppFactoryFunction = SgApplication* (*)();

struct SgAppFactory {
    static void Install(SgAppFactoryFunction pfnFactory);
    static void Reset();
    // The installed factory's application, or null (also when none is installed).
    static SgApplication* Create();
};
