/*
 * Keeps a component's cached image in step with OpenGL rendering: it is installed when rendering
 * is switched on, invalidated after each layout and removed on release. The component owns the
 * image, and mCachedImage is only a second, non-owning pointer to it. The adapter at the end
 * switches its subtree on at the first render.
 */
#include "jucekelvoralib/src/widgets/OpenGLRenderedSmartComponent.h"

#include "jucekelvoralib/src/widgets/KCachedComponentImage.h"

namespace JuceKelvoraLib
{
OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name)
{
    mOpenGLRendered = true;
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent() = default;

void OpenGLRenderedSmartComponent::InstallCachedImage()
{
    auto image = std::make_unique<KCachedComponentImage>(this);
    mCachedImage = image.get();
    setCachedComponentImage(image.release());
    mCachedImage->invalidateAll();
}

void OpenGLRenderedSmartComponent::SetOpenGLRendering()
{
    SmartComponent::SetOpenGLRendering();
    InstallCachedImage();
}

void OpenGLRenderedSmartComponent::LayoutChildren()
{
    // The base layout may delete this component, so members are touched only after the check.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::LayoutChildren();
    if (self != nullptr && mCachedImage != nullptr)
        mCachedImage->invalidateAll();
}

void OpenGLRenderedSmartComponent::ReleaseOpenGLResources()
{
    if (mCachedImage != nullptr)
        mCachedImage->releaseResources();
    // Cleared before the component deletes the image, so that the pointer never dangles.
    mCachedImage = nullptr;
    if (getCachedComponentImage() != nullptr)
    {
        setCachedComponentImage(nullptr);
        repaint();
    }
    mImageOutdated = true;
    SmartComponent::ReleaseOpenGLResources();
}

void OpenGLRenderedSmartComponent::RenderOpenGLWithinParentContext()
{
    // Drawn through the editor's OpenGL render state; without one nothing is drawn.
}

BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& name) : SmartComponent(name)
{
    mOpenGLRendered = true;
}

void BaseViewOpenGLAdapter::RenderOpenGLWithinParentContext()
{
    // The flag limits this to the first render.
    if (!mOpenGLEnabled)
        SetOpenGLRendering();
}

void BaseViewOpenGLAdapter::SetOpenGLRendering()
{
    mOpenGLEnabled = true;
    SmartComponent::SetOpenGLRendering();
}
} // namespace JuceKelvoraLib
