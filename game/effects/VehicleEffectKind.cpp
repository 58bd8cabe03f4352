/*
 * Maps a scene-node or effect name to a vehicle effect kind by searching it, case-insensitively,
 * for known words.
 */
#include "game/effects/VehicleEffectKind.h"

#include "Libraries/vesksupport2/VeskString.h"

int GetVehicleEffectKind(const char* pcName) {
    // A null or empty name returns none without building a string.
    if (!pcName || !*pcName) return kEffectNone;
    const VeskString kName(pcName);
    const auto Holds = [&kName](const char* pcWord) { return kName.FindNoCase(pcWord) >= 0; };
    struct Word {
        const char* m_pcWord;
        int m_iKind;
    };
    static constexpr Word kWords[] = {
        {"rearlight", kEffectRearLight},         {"rear light", kEffectRearLight},
        {"brakelight", kEffectBrakeLight},       {"nacho", kEffectReversingLight},
        {"headlight", kEffectHeadlight},         {"skidsmoke", kEffectSkidSmoke},
        {"watersplash", kEffectWaterSplash},     {"tarmac", kEffectTarmac},
        {"grass", kEffectGrass},                 {"enginefire", kEffectEngineFire},
        {"enginesmoke", kEffectEngineSmoke},     {"damagesparks", kEffectDamageSparks},
        {"scratchsparks", kEffectScratchSparks}, {"dust", kEffectDust},
        {"turbosparks", kEffectTurboSparks},
    };
    // The first matching word in the table wins. For example, "Headlight_Dust" holds both
    // "headlight" and "dust", and "headlight" comes first, so it returns kEffectHeadlight.
    for (const Word& kWord : kWords)
        if (Holds(kWord.m_pcWord)) return kWord.m_iKind;
    // Indicators are checked only after every table word has failed. "right" anywhere in the name
    // gives the right indicator, and any other indicator name, such as "Indicator_R", gives the
    // left.
    if (Holds("indicator")) return Holds("right") ? kEffectRightIndicator : kEffectLeftIndicator;
    return kEffectNone;
}
