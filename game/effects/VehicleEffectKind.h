#pragma once
// The vehicle effect kinds that scene-node and effect names stand for.
enum VehicleEffectKind : int {
    kEffectSkidSmoke = 0,
    kEffectTurboSparks = 1,
    kEffectWaterSplash = 2,
    kEffectGrass = 3,
    kEffectTarmac = 4,
    kEffectDust = 5,
    kEffectDamageSparks = 6,
    kEffectScratchSparks = 7,
    kEffectEngineFire = 8,
    kEffectEngineSmoke = 9,
    kEffectRearLight = 10,
    kEffectBrakeLight = 11,
    kEffectHeadlight = 12,
    kEffectReversingLight = 13,
    kEffectSiren = 14,
    kEffectRightIndicator = 15,
    kEffectLeftIndicator = 16,
    kEffectNone = 17,
};

// The kind of the name: the first of a fixed list of words found in it, without regard to case
// (where words overlap the list's order decides); an empty or null name is none.
int GetVehicleEffectKind(const char* pcName);
