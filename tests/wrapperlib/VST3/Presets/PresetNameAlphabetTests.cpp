/*
 * Checks the characters allowed in typed names, the messages a dialog gives for an entered name,
 * and the two-way lookup between tutorial field indices and their names. The expected values are
 * written out as literals, so a change to the alphabet, the length limit or the field order shows
 * up as a failure.
 */
#include "wrapperlib/src/VST3/Presets/PresetNameAlphabet.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace WrapperLib;

TEST(PresetNameAlphabet, HoldsExactlyTheNameCharacters)
{
    EXPECT_EQ(kNameAlphabet,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    EXPECT_EQ(kNameAlphabet.size(), 74u);
}

TEST(PresetNameAlphabet, WhatANameBoxAccepts)
{
    // The accented letter is the two UTF-8 bytes C3 A9, neither of which is in the set.
    const std::pair<const char*, bool> cases[] = {
        {"Warm Pad (Soft) [2] & More_1", true},
        {"It's {odd}.-", true},
        {"", true},
        {"a/b", false},
        {"c:d", false},
        {"why?", false},
        {"caf\xc3\xa9", false},
        {"tab\there", false},
    };
    for (const auto& [text, typeable] : cases)
        EXPECT_EQ(IsTypeableText(text), typeable) << text;
    EXPECT_TRUE(IsTypeableText("a/b", "ab/")) << "another set replaces the alphabet";
}

TEST(PresetNameAlphabet, DialogNameCheck)
{
    const std::string forty(kProjectNameMaxLength, 'x');
    // Forty characters still pass and the forty-first is refused, so the limit is inclusive.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Please enter a name for this config"},
        {forty, ""},
        {forty + "x", "The name's length cannot exceed 40 characters"},
        {"My Config", ""},
        {"My/Config", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(CheckEnteredName(name, kProjectNameMaxLength), message) << name;
}

TEST(PresetNameAlphabet, TutorialFieldsBothWays)
{
    const char* const names[] = {"title", "header", "body",  "header2", "body2",
                                 "header3", "body3", "tips", "image"};
    for (int index = 0; index < 9; ++index)
    {
        EXPECT_EQ(GetTutorialFieldName(index), names[index]);
        EXPECT_EQ(GetTutorialFieldIndex(names[index]), index);
    }
    // Nine is one past the last field, and the lookup by name is case-sensitive.
    EXPECT_THROW(GetTutorialFieldName(9), std::out_of_range);
    EXPECT_THROW(GetTutorialFieldName(-1), std::out_of_range);
    EXPECT_THROW(GetTutorialFieldIndex("Title"), std::out_of_range);
}
