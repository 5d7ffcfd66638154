#pragma once

// The developer toolbar's two tools on the Alt-selected component: the mover, which shows the
// component's name and bounds and moves it by Alt-drag, arrow keys or typed rows, and the
// parameter editor, which shows the bound parameter, its value and display name and collects
// edited display names for the parameter description.

#include "jucekelvoralib/src/dialogs/DebugToolbarComponent.h"

#include "basictools/XmlTools.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace JuceKelvoraLib
{
class SmartComponentMover : public DebugToolbarComponent
{
public:
    static constexpr int kTitleWidth = 215;
    static constexpr int kTitleEditorWidth = 150;

    explicit SmartComponentMover(const std::string& name);

    void UpdateFromSelection() override;
    // Told when the target it watches is deleted.
    void SetOnTargetDeleted(std::function<void()> onDeleted) { mOnTargetDeleted = std::move(onDeleted); }

    // As the selected component's listener.
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // The arrow keys move the target by a pixel within its parent; other keys go on.
    bool keyPressed(const juce::KeyPress& key) override;
    // Return in a row: the target takes the rows' bounds as typed.
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

    juce::Point<int> GetDragOrigin() const { return mDragOrigin; }

private:
    // The new place's entry in the parent's relative placement, so that its next layout
    // keeps it; nothing for a parent that places no children.
    static void KeepPlace(DeclarativeUI::SmartComponent& component);

    std::function<void()> mOnTargetDeleted;
    // The target's top-left corner in its parent at the last Alt-press.
    juce::Point<int> mDragOrigin;
};

class SmartComponentParamEditor : public DebugToolbarComponent
{
public:
    static constexpr int kParamWidth = 215;
    static constexpr int kParamEditorWidth = 150;
    static constexpr int kDisplayNameWidth = 365;
    static constexpr int kDisplayNameEditorWidth = 315;
    // Deeper nesting of blocks is not walked by the save.
    static constexpr int kMaxBlockDepth = 64;

    explicit SmartComponentParamEditor(const std::string& name);

    void UpdateFromSelection() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    // Keeps the first display name typed for the parameter shown, until the next save.
    void StoreDisplayName(const std::string& text);
    // Writes the edited names into the user's copy of the parameter description (read from
    // it when it exists, else from the installed description); true when it was written.
    // Never throws: every failure is logged and keeps the edited names.
    bool SaveDisplayNames();
    // The edited names into the "param" elements below element, whose full names begin with
    // prefix ("block" names joined by "_").
    void ApplyDisplayNames(XmlTools::Document& document, XmlTools::Node* element, const std::string& prefix) const;

    const std::string& GetCurrentParamName() const { return mCurrentParamName; }
    const std::map<std::string, std::string>& GetEditedDisplayNames() const { return mEditedDisplayNames; }

private:
    // The names it gave a "param" go into `matched`.
    void Apply(XmlTools::Document& document, XmlTools::Node* element, const std::string& prefix, int depth,
               std::set<std::string>& matched) const;

    std::string mCurrentParamName;
    // Full parameter name to the display name first typed for it.
    std::map<std::string, std::string> mEditedDisplayNames;
};
} // namespace JuceKelvoraLib
