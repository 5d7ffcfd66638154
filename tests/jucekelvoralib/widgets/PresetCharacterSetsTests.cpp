/*
 * Types sample texts into a real text editor restricted to the preset character sets, and checks
 * that the browser and the info viewer share those sets.
 */
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Views/PresetInfoViewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>

using namespace JuceKelvoraLib;

namespace
{
// What a text box restricted to the characters keeps of a typed text.
std::string Typed(const std::string& allowed, const std::string& text)
{
    juce::TextEditor editor;
    // A length of 0 means no limit, so only the character set filters.
    editor.setInputRestrictions(0, juce::String::fromUTF8(allowed.c_str()));
    editor.insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
    return editor.getText().toStdString();
}
} // namespace

TEST(PresetCharacterSets, NamesRefusePunctuationFreeTextTakesItButNoTab)
{
    // The text editor needs JUCE's GUI running, so this object must outlive each call of Typed.
    juce::ScopedJuceInitialiser_GUI gui;
    const std::string names = kPresetNameCharacters;
    // The leading "a" survives, so only the refused character is dropped, not the whole insertion.
    for (const char* refused : {",", "/", "\""})
        EXPECT_EQ(Typed(names, std::string("a") + refused), "a") << refused;
    EXPECT_EQ(Typed(names, "Rock & Roll's"), "Rock & Roll's");

    const std::string text = names + kPresetTextExtraCharacters;
    const std::string punctuation = ",;:!?=<>#/\\\"";
    EXPECT_EQ(Typed(text, punctuation), punctuation);
    EXPECT_EQ(Typed(text, "a\tb"), "ab");
}

TEST(PresetCharacterSets, TheBrowsersNamesAreThePresetNamingsSets)
{
    // Addresses are compared, not texts: a separate copy with equal contents would fail.
    EXPECT_EQ(&kAllowedNameCharacters, &kPresetNameCharacters);
    EXPECT_EQ(&kForbiddenNameCharacters, &kPresetTextExtraCharacters);
    EXPECT_EQ(&PresetInfoViewer::kAllowedNameCharacters, &kPresetNameCharacters);
    EXPECT_EQ(&PresetInfoViewer::kCommentPunctuation, &kPresetTextExtraCharacters);
}
