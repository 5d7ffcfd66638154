// Icon items: a value names an image file, which becomes the item's background. Only a
// regular file of a sane size is loaded, so a device or a pipe never blocks the loader.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledIcon.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
SmartFilledIcon* SmartFilledIcon::Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    return new SmartFilledIcon(name, GetFilledComponentData(node, shared));
}

bool SmartFilledIcon::IsLoadableImageFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, error) || error)
        return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size <= kMaxImageBytes;
}

void SmartFilledIcon::OnItemUpdated(EditableButton* item, const std::string& name, bool /*selected*/,
                                    bool /*matching*/)
{
    if (item == nullptr || item->GetBackgroundImagePath() == name)
        return;
    auto known = mLoadable.find(name);
    if (known == mLoadable.end())
        known = mLoadable.emplace(name, mIsLoadable(name)).first;
    if (known->second)
        item->SetImage("bg-image", name, false);
    else
        item->RemoveImage("bg-image");
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartFilledIcon(const SWidgetArgs& args)
{
    return SmartFilledIcon::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
