#pragma once

// A container whose items are numbered deep copies of one hidden template child: made at
// start-up and by the slots "Resize", "EmplaceBack" and "DeleteBack", stacked in a column or
// flowed into a grid, with the list as high as its content. The connections written once for
// the template are made again inside every copy.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct DynaListAttributes
{
    // One "connect" element of the "signals" child.
    struct SignalConnection
    {
        std::string src;
        std::string signal;
        std::string dest;
        std::string slot;
    };

    // 0 vertical, 1 grid.
    int display = 0;
    // Pixels before the UI scale.
    int32_t padding = 0;
    std::string templateName;
    uint64_t initialCount = 0;
    std::vector<SignalConnection> connections;
};

class DynaList : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 public DynaListAttributes
{
public:
    // Each item is a deep copy: more would stall the editor for nothing a layout can show.
    static constexpr size_t kMaxItems = 1024;
    // "padding" is scaled and truncated to int: a bounded value cannot overflow.
    static constexpr int kMaxPadding = 16384;

    DynaList(const std::string& name, DynaListAttributes attributes);
    ~DynaList() override;

    static DynaList* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    static DynaListAttributes GetDynaListAttributes(const XmlTools::Node* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    virtual void OnListChanged() {}
    virtual void OnItemResized(DeclarativeUI::SmartComponent* component);
    // A derived list copies templates of types the list does not know; null: a plain component.
    virtual DeclarativeUI::SmartComponent* CreateCustomItem(DeclarativeUI::SmartComponent* templateComponent,
                                                            const std::string& name);

    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    // n below 0 gives 0 items, n above kMaxItems gives kMaxItems (logged).
    void Resize(int n);
    void EmplaceBack();
    void DeleteBack();
    void UpdateLayoutFrom(size_t start);
    // A deep copy of the template named prefix + its name, children named alike.
    DeclarativeUI::SmartComponent* CloneComponent(DeclarativeUI::SmartComponent* templateComponent,
                                                  const std::string& prefix);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    size_t GetItemCount() const { return mItems.size(); }
    DeclarativeUI::SmartComponent* GetItem(size_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }
    DeclarativeUI::SmartComponent* GetTemplate() const { return mTemplate; }
    // The padding at the current UI scale.
    int GetScaledPadding() const;
    // Layout passes run so far (each pass that moved through the items).
    uint64_t GetLayoutPassCount() const { return mLayoutPasses; }

private:
    // One copy appended; laysOut false leaves the list's height and the layout to the caller.
    void AppendCopy(bool laysOut);
    void ConnectCopy(DeclarativeUI::SmartComponent* copy, const std::string& prefix);
    void RemoveLast();
    void LayoutVertical(size_t start, int pad);
    void LayoutGrid(size_t start, int pad);
    // The slot bodies: what they throw is logged, nothing leaves the toolkit's callback.
    void Guard(const char* where, FunctionRef call);

    bool mUpdating = false;
    bool mSettingWidths = false;
    uint64_t mLayoutPasses = 0;
    // Refers to the items; the list's children with relative bounds own them.
    std::vector<DeclarativeUI::SmartComponent*> mItems;
    DeclarativeUI::SmartComponent* mTemplate = nullptr;
};
} // namespace JuceKelvoraLib
