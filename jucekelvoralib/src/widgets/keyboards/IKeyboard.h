#pragma once

// What the on-screen keyboards share: the velocity a press gets from where it lands on a key.

namespace JuceKelvoraLib
{
class IKeyboard
{
public:
    virtual ~IKeyboard() = default;

    // The velocity, 1 to 127, of a press at position along a key of that length. A black key
    // pressed without flag takes the keyboard's own rule for black keys.
    virtual int GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length) = 0;
};

// White keys are the note classes C, D, E, F, G, A and B.
inline bool IsBlackNote(int note)
{
    const int noteClass = ((note % 12) + 12) % 12;
    return noteClass == 1 || noteClass == 3 || noteClass == 6 || noteClass == 8 || noteClass == 10;
}

// trunc(clamp(ratio, 1/127, 1) x 127): the softest press is 1, never 0 (a note-off).
inline int VelocityOfRatio(float ratio)
{
    constexpr float kSoftest = 1.0f / 127.0f;
    // A key of no height gives no ratio (NaN): the softest press then.
    const float limited = !(ratio > kSoftest) ? kSoftest : (ratio > 1.0f ? 1.0f : ratio);
    return static_cast<int>(limited * 127.0f);
}
} // namespace JuceKelvoraLib
