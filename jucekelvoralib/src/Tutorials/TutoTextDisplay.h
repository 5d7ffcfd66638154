#pragma once

// The text of a tutorial step: paragraphs in the nine tutorial text styles and pictures,
// stacked over the display's width; the display grows to the height of its content.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextStyle.h"
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class TutoTextDisplay : public DeclarativeUI::SmartComponent
{
public:
    // Pictures are read only below this folder of the image resources.
    static constexpr const char* kPictureFolder = "bitmap/tutorials/";

    explicit TutoTextDisplay(const std::string& name);
    ~TutoTextDisplay() override;

    static TutoTextDisplay* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    // Replaces the content, or with append extends it below what is shown.
    void SetContent(const std::vector<TutorialTextItem>& items, bool append);

    const TutoTextStyles& GetStyles() const { return mStyles; }

    // The text shown for an item's text: "&amp" a blank, ";amp;" "&", ";gt;" ">", ";lt;" "<".
    static std::string DisplayedText(std::string text);
    // A picture name from a file that stays below the picture folder.
    static bool IsSafePictureName(const std::string& name);

private:
    // The child's height; the picture's name is refused or its image missing: 0.
    float PictureHeight(SmartComponent& child, const std::string& name, int width) const;
    float TextHeight(SmartComponent& child, const TutoTextStyle& style, const std::string& text, int width,
                     float scale) const;

    TutoTextStyles mStyles;
};
} // namespace JuceKelvoraLib
