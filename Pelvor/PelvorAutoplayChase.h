#pragma once
// The outcome autoplay gives a police chase from what it saw of the fugitive's car once the race
// was over. Kept apart from the autoplay game so that the decision stands without a program run.

struct PelvorChaseOutcome {
    // "caught" or "lost"; empty when none of the chase's ends was seen (the race was left).
    const char* m_pcOutcome;
    // "wrecked", "laps" or "timeout"; empty with an empty outcome.
    const char* m_pcReason;
};

// A wreck is the police's catch even when the laps or the time ran out in the same frame: the
// race's results, too, rank a wrecked fugitive last whatever else holds.
inline PelvorChaseOutcome DecideChaseOutcome(bool bWrecked, bool bLapsDone, bool bTimeOut) {
    if (bWrecked) return {"caught", "wrecked"};
    if (bLapsDone) return {"lost", "laps"};
    if (bTimeOut) return {"lost", "timeout"};
    return {"", ""};
}
