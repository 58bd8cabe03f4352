#pragma once
// The project's random numbers: a small linear congruential generator with the C library's range
// (0..32767), so that a seed repeats the same draws on every machine and build. Tests and replays
// depend on that; the C library's rand() differs between platforms and is shared with anything
// else in the process.
//
// `Shared()` is the generator the game draws from wherever it used rand(); code that needs its own
// repeatable sequence (an animation's start times from its data's seed) keeps a private one, so the
// shared sequence is never reseeded behind its other users.
#include <cstdint>

class CVeskRandom {
public:
    static constexpr int kMax = 32767;

    explicit CVeskRandom(uint32_t seed = 1) : m_uState(seed) {}

    void Seed(uint32_t seed) { m_uState = seed; }
    // The next draw in 0..kMax.
    int Next() {
        m_uState = m_uState * 214013u + 2531011u;
        return static_cast<int>((m_uState >> 16) & 0x7FFFu);
    }
    // A draw scaled to [0, 1].
    float NextUnit() { return static_cast<float>(Next()) / static_cast<float>(kMax); }
    // A draw in [0, count) for count > 0; 0 otherwise.
    int NextBelow(int count) { return count > 0 ? Next() % count : 0; }

    uint32_t GetState() const { return m_uState; }

    static CVeskRandom& Shared();
    // Reseeds the shared generator with its start seed (1, as the C library starts).
    static void ResetSharedForTests();

private:
    uint32_t m_uState;
};
