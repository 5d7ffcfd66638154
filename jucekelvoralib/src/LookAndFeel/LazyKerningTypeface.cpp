// A font file's typeface whose kerning is read only between the glyphs it has loaded.
#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace JuceKelvoraLib
{
namespace
{
// Unscaled, unhinted outlines in font units, as the toolkit's FreeType typeface reads them.
constexpr FT_Int32 kGlyphLoadFlags =
    FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING;

juce::Point<float> Halfway(juce::Point<float> a, juce::Point<float> b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// The outline's contours at `scale` (font units to a height of 1, y turned downwards), with the
// arithmetic of the toolkit's typeface so that the paths are the same to the bit. A contour that
// starts off the curve starts at its last point when that one is on the curve, else halfway
// between the two; two conic controls in a row imply the on-curve point halfway between them.
// False for a cubic segment that lacks its second control or its end.
bool ReadOutline(const FT_Outline& outline, float scale, juce::Path& path)
{
    const auto point = [&](int i) {
        return juce::Point<float>(scale * static_cast<float>(outline.points[i].x),
                                  -scale * static_cast<float>(outline.points[i].y));
    };
    const auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };

    int first = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour)
    {
        const int last = outline.contours[contour];
        juce::Point<float> start = point(first);
        if (tag(first) == FT_CURVE_TAG_CONIC)
            start = tag(last) == FT_CURVE_TAG_ON ? point(last) : Halfway(point(first), point(last));
        path.startNewSubPath(start);

        for (int i = first; i <= last; ++i)
        {
            const int kind = tag(i);
            if (kind == FT_CURVE_TAG_ON)
            {
                if (i != first)
                    path.lineTo(point(i));
            }
            else if (kind == FT_CURVE_TAG_CONIC)
            {
                const juce::Point<float> control = point(i);
                const int next = i == last ? first : i + 1;
                juce::Point<float> end = point(next);
                if (tag(next) == FT_CURVE_TAG_CONIC)
                    end = Halfway(control, end);
                else
                    ++i;
                path.quadraticTo(control, end);
            }
            else if (kind == FT_CURVE_TAG_CUBIC)
            {
                if (i >= last)
                    return false;
                const int second = i + 1;
                const int end = i == last - 1 ? first : i + 2;
                if (tag(second) != FT_CURVE_TAG_CUBIC || tag(end) != FT_CURVE_TAG_ON)
                    return false;
                path.cubicTo(point(i), point(second), point(end));
                i += 2;
            }
        }
        path.closeSubPath();
        first = last + 1;
    }
    return true;
}
} // namespace

// A library of its own per face: FreeType's library objects are not to be shared between threads.
struct LazyKerningTypeface::SFace
{
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    std::vector<char> mData;

    ~SFace()
    {
        if (mFace != nullptr)
            FT_Done_Face(mFace);
        if (mLibrary != nullptr)
            FT_Done_FreeType(mLibrary);
    }

    // Unicode where the face maps it, else its first map, as the toolkit chooses.
    bool Opened()
    {
        if (mFace == nullptr)
            return false;
        if (FT_Select_Charmap(mFace, FT_ENCODING_UNICODE) != 0 && mFace->num_charmaps > 0)
            FT_Set_Charmap(mFace, mFace->charmaps[0]);
        return true;
    }
};

LazyKerningTypeface::Ptr LazyKerningTypeface::FromFile(const juce::File& file)
{
    auto face = std::make_unique<SFace>();
    if (FT_Init_FreeType(&face->mLibrary) != 0)
        return nullptr;
    if (FT_New_Face(face->mLibrary, file.getFullPathName().toRawUTF8(), 0, &face->mFace) != 0)
        face->mFace = nullptr;
    return face->Opened() ? Make(std::move(face)) : nullptr;
}

LazyKerningTypeface::Ptr LazyKerningTypeface::FromData(const void* data, size_t size)
{
    auto face = std::make_unique<SFace>();
    if (data == nullptr || FT_Init_FreeType(&face->mLibrary) != 0)
        return nullptr;
    face->mData.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    if (FT_New_Memory_Face(face->mLibrary, reinterpret_cast<const FT_Byte*>(face->mData.data()),
                           static_cast<FT_Long>(face->mData.size()), 0, &face->mFace) != 0)
        face->mFace = nullptr;
    return face->Opened() ? Make(std::move(face)) : nullptr;
}

LazyKerningTypeface::Ptr LazyKerningTypeface::Make(std::unique_ptr<SFace> face)
{
    // Outlines, advances and kerning are scaled by the face's height: a face without one
    // would give infinite widths.
    if (face->mFace->ascender - face->mFace->descender <= 0)
        return nullptr;
    return Ptr(new LazyKerningTypeface(std::move(face)));
}

LazyKerningTypeface::LazyKerningTypeface(std::unique_ptr<SFace> face) : mFace(std::move(face))
{
    mSeenAscii.fill(-1);
    const FT_Face ft = mFace->mFace;
    mFamily = juce::String::fromUTF8(ft->family_name != nullptr ? ft->family_name : "");
    mStyle = juce::String::fromUTF8(ft->style_name != nullptr ? ft->style_name : "");
    setCharacteristics(mFamily, mStyle, ft->ascender / static_cast<float>(ft->ascender - ft->descender), L' ');
}

LazyKerningTypeface::~LazyKerningTypeface() = default;

const LazyKerningTypeface::SSeen* LazyKerningTypeface::FindSeen(juce::juce_wchar character) const
{
    if (character >= 0 && character < 128)
    {
        const int index = mSeenAscii[static_cast<size_t>(character)];
        return index < 0 ? nullptr : &mSeen[static_cast<size_t>(index)];
    }
    const auto found = mSeenOther.find(character);
    return found == mSeenOther.end() ? nullptr : &mSeen[found->second];
}

bool LazyKerningTypeface::loadGlyphIfPossible(juce::juce_wchar character)
{
    if (const SSeen* seen = FindSeen(character))
        return seen->mLoaded;

    const FT_Face face = mFace->mFace;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    bool loaded = false;
    if (FT_Load_Glyph(face, glyphIndex, kGlyphLoadFlags) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        const float scale = 1.0f / static_cast<float>(face->ascender - face->descender);
        juce::Path shape;
        if (ReadOutline(face->glyph->outline, scale, shape))
        {
            addGlyph(character, shape, static_cast<float>(face->glyph->metrics.horiAdvance) * scale);
            loaded = true;
        }
    }

    const SSeen added{character, glyphIndex, loaded};
    if (FT_HAS_KERNING(face))
        AddKerning(added);
    if (character >= 0 && character < 128)
        mSeenAscii[static_cast<size_t>(character)] = static_cast<int>(mSeen.size());
    else
        mSeenOther.emplace(character, mSeen.size());
    mSeen.push_back(added);
    return loaded;
}

// A pair kerns where its left glyph loaded and its right character is mapped by the face, as the
// toolkit's typeface, which pairs each loaded glyph with every mapped character, has it.
void LazyKerningTypeface::AddKerning(const SSeen& added)
{
    const FT_Face face = mFace->mFace;
    const float height = static_cast<float>(face->ascender - face->descender);
    const auto pair = [&](const SSeen& left, const SSeen& right) {
        if (!left.mLoaded || right.mGlyphIndex == 0)
            return;
        FT_Vector kerning;
        if (FT_Get_Kerning(face, left.mGlyphIndex, right.mGlyphIndex, FT_KERNING_UNSCALED, &kerning) == 0
            && kerning.x != 0)
            addKerningPair(left.mCharacter, right.mCharacter, static_cast<float>(kerning.x) / height);
    };
    pair(added, added);
    for (const SSeen& earlier : mSeen)
    {
        pair(added, earlier);
        pair(earlier, added);
    }
}

void LazyKerningTypeface::LoadAll(const juce::String& text)
{
    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        const juce::juce_wchar character = t.getAndAdvance();
        if (FindSeen(character) == nullptr)
            loadGlyphIfPossible(character);
    }
}

float LazyKerningTypeface::getStringWidth(const juce::String& text)
{
    LoadAll(text);
    return juce::CustomTypeface::getStringWidth(text);
}

void LazyKerningTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                            juce::Array<float>& xOffsets)
{
    LoadAll(text);
    juce::CustomTypeface::getGlyphPositions(text, glyphs, xOffsets);
}
} // namespace JuceKelvoraLib
