#pragma once

// A font file's typeface read through FreeType, with the toolkit's FreeType typeface's outlines,
// advances, ascent and kerning. The toolkit's reads, for each glyph it loads, the kerning against
// every character of the face (thousands of look-ups per glyph: a third of an editor's opening);
// this one reads it only between the glyph it loads and the glyphs already loaded, both ways, and
// loads every character of a text before measuring it, so that each pair a text holds is known.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib
{
class LazyKerningTypeface : public juce::CustomTypeface
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LazyKerningTypeface>;

    // The file's first face, null when FreeType cannot read it or it has no height (ascender
    // above descender) to scale it by.
    static Ptr FromFile(const juce::File& file);
    // A copy of the bytes' first face, named by the face's family and style; null when unreadable.
    static Ptr FromData(const void* data, size_t size);

    ~LazyKerningTypeface() override;

    // The face's own names, whatever the typeface is called.
    const juce::String& GetFamilyName() const { return mFamily; }
    const juce::String& GetStyleName() const { return mStyle; }

    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override;

private:
    struct SFace;
    struct SSeen
    {
        juce::juce_wchar mCharacter;
        unsigned mGlyphIndex;
        bool mLoaded;
    };

    explicit LazyKerningTypeface(std::unique_ptr<SFace> face);
    static Ptr Make(std::unique_ptr<SFace> face);
    // Loads each character of the text not yet tried.
    void LoadAll(const juce::String& text);
    const SSeen* FindSeen(juce::juce_wchar character) const;
    void AddKerning(const SSeen& added);

    std::unique_ptr<SFace> mFace;
    juce::String mFamily;
    juce::String mStyle;
    // Every character tried, loaded or not (one that did not load still kerns its left neighbour).
    std::vector<SSeen> mSeen;
    std::array<int, 128> mSeenAscii; // index in mSeen, or -1
    std::unordered_map<juce::juce_wchar, size_t> mSeenOther;
};
} // namespace JuceKelvoraLib
