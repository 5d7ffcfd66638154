#pragma once

// A drawable on a 200 x 100 parent read from a layout snippet, with its stored fields in view,
// and painting into ARGB images.

#include "../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <string>

namespace DrawableTest
{
// The stored fields, readable by the tests.
class Probe : public JuceKelvoraLib::KDrawable
{
public:
    explicit Probe(const std::string& name = "d") : KDrawable(name) {}
    using KDrawable::mBgColour;
    using KDrawable::mBorder;
    using KDrawable::mBorderBottom;
    using KDrawable::mBorderColour;
    using KDrawable::mBorderDashLength;
    using KDrawable::mBorderResize;
    using KDrawable::mBorderThickness;
    using KDrawable::mFitted;
    using KDrawable::mFittedHorizontalSqueeze;
    using KDrawable::mFittedMaxLines;
    using KDrawable::mFont;
    using KDrawable::mGradDown;
    using KDrawable::mGradientColour;
    using KDrawable::mGradientDirection;
    using KDrawable::mGradientSize;
    using KDrawable::mGradInvertHover;
    using KDrawable::mGradOutlineColour;
    using KDrawable::mGradVerticalOutline;
    using KDrawable::mInnerShadowRadius;
    using KDrawable::mInnerShadowType;
    using KDrawable::mJustification;
    using KDrawable::mMultiline;
    using KDrawable::mResizeFont;
    using KDrawable::mRoundedCorners;
    using KDrawable::mRoundedCornersSize;
    using KDrawable::mTextArea;
    using KDrawable::mTextCase;
    using KDrawable::mTextColour;
    using KDrawable::mTextDisplay;
    using KDrawable::mTextGlow;
};

class DrawableTest : public UiTest::JuceUiTest
{
protected:
    void TearDown() override
    {
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    // Copies a shipped font into the resource folder's "fonts/".
    void InstallFont(const std::string& file)
    {
        std::filesystem::create_directories(ResourceFile("fonts"));
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/" + file, ResourceFile("fonts/" + file),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Parses the snippet (kept alive with the test: styles point into it).
    XmlTools::Node* Parse(const std::string& xml)
    {
        mTexts.push_back(xml);
        mDocuments.emplace_back();
        mDocuments.back().parse<0>(mTexts.back().data());
        return mDocuments.back().first_node();
    }

    // Reads the element into the drawable; the exception's text, or empty on success.
    std::string Read(const std::string& xml, Probe& drawable)
    {
        try
        {
            JuceKelvoraLib::KDrawable::GetDrawableAttribute(Parse(xml), drawable, mShared, false);
            return {};
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
    }

    // A fresh drawable on a 200 x 100 parent, read from the snippet.
    std::string ReadFresh(const std::string& xml)
    {
        mDrawables.emplace_back();
        mDrawables.back().SetParentBounds(200, 100);
        return Read(xml, mDrawables.back());
    }
    Probe& Last() { return mDrawables.back(); }

    JuceKelvoraLib::DeclarativeUI::SShared mShared;
    std::list<std::string> mTexts;
    std::list<XmlTools::Document> mDocuments;
    std::list<Probe> mDrawables;
};

// The part of an exception text before its "(location:line)".
inline std::string MessageOf(const std::string& what)
{
    const size_t open = what.rfind('(');
    return open == std::string::npos ? what : what.substr(0, open);
}
} // namespace DrawableTest
