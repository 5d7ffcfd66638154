#pragma once

// The title colour and the separator places of a filter list, as functions of the list's
// settings alone, so that the lists and their tests share one rule.

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The colour a list's title gets: "title-text-color" (else the drawable's text colour) with
// nothing selected, "title-text-selected-color" (else "text-color-active") with a selection.
// Transparent white 0x00FFFFFF counts as unset.
struct STitleColours
{
    uint32_t mTitleText = 0x00FFFFFFu;
    uint32_t mDrawableText = 0x00FFFFFFu;
    uint32_t mTitleTextSelected = 0x00FFFFFFu;
    uint32_t mTextActive = 0x00FFFFFFu;
};
uint32_t ChooseTitleColour(const STitleColours& colours, bool anySelected);
// Eight upper-case hexadecimal digits, AARRGGBB.
std::string ColourToText(uint32_t argb);

// Where each separator child of a list goes. Separator k (from 1) sits at the top of visible
// item k x N, raised by the title offset, as wide as the list and 2 x the vertical scale high
// (at least 1); past the visible items it is hidden. Nothing is placed without "separator"
// or with N 0.
struct SSeparatorLayout
{
    bool mSeparator = false;
    int mElemByRow = 0;
    // The tops of the visible items, in order.
    std::vector<int> mVisibleTops;
    size_t mSeparatorCount = 0;
    int mWidth = 0;
    bool mHasTitleBounds = false;
    int mTitleTop = 0;
    float mVerticalScale = 1.0f;
};
struct SSeparatorPlace
{
    bool mVisible = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};
// One place per separator child; empty when nothing is placed.
std::vector<SSeparatorPlace> PlaceSeparators(const SSeparatorLayout& layout);
} // namespace JuceKelvoraLib
