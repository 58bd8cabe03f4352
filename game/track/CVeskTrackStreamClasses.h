#pragma once
// The framework's classes that race-track scene files carry (chunk lists, waypoints, shadow
// skins), entered into the scene-file loader's registry by the game library's start-up.
struct CVeskTrackStreamClasses {
    static void Register();
};
