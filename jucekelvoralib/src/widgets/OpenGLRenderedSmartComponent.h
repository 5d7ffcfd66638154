#pragma once

// A smart component drawn as one OpenGL texture while the editor renders through OpenGL: a
// cached software image of itself, uploaded and drawn as a quad over its bounds. In software
// mode (no cached image) it paints like any smart component.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class KCachedComponentImage;

class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit OpenGLRenderedSmartComponent(const std::string& name);
    ~OpenGLRenderedSmartComponent() override;

    void RenderOpenGLWithinParentContext() override;
    void SetOpenGLRendering() override;
    void ReleaseOpenGLResources() override;
    void RequestOpenGLRepaint() override {}
    void LayoutChildren() override;
    bool NeedsOpenGLRendering() const override { return false; }

    KCachedComponentImage* GetCachedImage() const { return mCachedImage; }

protected:
    // Installs a new cached image of the whole component (the toolkit deletes the old one).
    void InstallCachedImage();

    KCachedComponentImage* mCachedImage = nullptr;
    float mLastRenderScale = 1.0f;
    bool mImageOutdated = false;
};

// A plain container that switches OpenGL rendering on for its subtree at its first render.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& name);

    void RenderOpenGLWithinParentContext() override;
    void SetOpenGLRendering() override;
    bool IsOpenGLEnabled() const { return mOpenGLEnabled; }

private:
    bool mOpenGLEnabled = false;
};
} // namespace JuceKelvoraLib
