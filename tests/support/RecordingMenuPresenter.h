#pragma once

// A menu presenter that records the menu it is handed and gives the choice back when the test
// says, as the toolkit would after the menu closed.

#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace MenuTest
{
using JuceKelvoraLib::SMenuItem;

class RecordingPresenter : public JuceKelvoraLib::IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    void Show(juce::Component& target, const std::vector<SMenuItem>& items, std::function<void(int)> onChosen,
              const JuceKelvoraLib::SMenuOptions& options) override
    {
        mTarget = &target;
        mItems = items;
        mOptions = options;
        mOnChosen = std::move(onChosen);
        ++mShowCount;
    }
    // Gives the choice back once; the callback is released after it ran.
    void Choose(int id)
    {
        auto onChosen = std::move(mOnChosen);
        mOnChosen = nullptr;
        if (onChosen)
            onChosen(id);
    }
    // One line per row: "header Osc", "1 Saw ticked", "2 Square disabled", "sub More ticked",
    // "  4 Additive", "separator".
    std::vector<std::string> Rows() const { return RowsOf(mItems); }

    static std::vector<std::string> RowsOf(const std::vector<SMenuItem>& items)
    {
        std::vector<std::string> rows;
        std::function<void(const std::vector<SMenuItem>&, const std::string&)> add =
            [&](const std::vector<SMenuItem>& level, const std::string& indent) {
                for (const SMenuItem& item : level)
                {
                    if (item.mKind == SMenuItem::kSectionHeader)
                        rows.push_back(indent + "header " + item.mText);
                    else if (item.mKind == SMenuItem::kSeparator)
                        rows.push_back(indent + "separator");
                    else if (item.mKind == SMenuItem::kSubMenu)
                    {
                        rows.push_back(indent + "sub " + item.mText + (item.mTicked ? " ticked" : "") +
                                       (item.mEnabled ? "" : " disabled"));
                        add(item.mSubItems, indent + "  ");
                    }
                    else
                        rows.push_back(indent + std::to_string(item.mId) + " " + item.mText +
                                       (item.mKind == SMenuItem::kCustom ? " custom" : "") +
                                       (item.mTicked ? " ticked" : "") + (item.mEnabled ? "" : " disabled"));
                }
            };
        add(items, "");
        return rows;
    }

    juce::Component* mTarget = nullptr;
    std::vector<SMenuItem> mItems;
    JuceKelvoraLib::SMenuOptions mOptions;
    std::function<void(int)> mOnChosen;
    int mShowCount = 0;
};
} // namespace MenuTest
