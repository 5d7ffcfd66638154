/*
 * Searches a component tree depth first: the component itself, then its children in order, then,
 * for a zoomable view, the component attached to it. When a name occurs more than once, the first
 * match in that order wins.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveLookup.h"

#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

SmartComponent* FindInLayout(SmartComponent* root, const std::string& name)
{
    if (root == nullptr)
        return nullptr;
    if (root->getName().toStdString() == name)
        return root;
    for (size_t i = 0; i < root->GetRelativeChildCount(); ++i)
        if (SmartComponent* found = FindInLayout(root->GetChildWithRelativeBoundsAt(i), name))
            return found;
    if (auto* zoomable = dynamic_cast<ZoomableComponent*>(root))
        return FindInLayout(zoomable->GetAttachedComponent(), name);
    return nullptr;
}
} // namespace JuceKelvoraLib
