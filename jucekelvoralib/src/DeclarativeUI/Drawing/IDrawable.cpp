/*
 * Refuses to go on while a drawable's parent area is empty, raising a CException that names the
 * drawable and the missing dimension.
 */
#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawable.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib
{
void IDrawable::CheckParentBounds(const IDrawable& drawable)
{
    // Width is tested first, so WIDTH is reported when both are 0.
    if (drawable.mParentBounds.getWidth() == 0)
        throw CException("Parent Component WIDTH of drawable " + drawable.mName + " is null", "CheckParentBounds",
                         __LINE__);
    if (drawable.mParentBounds.getHeight() == 0)
        throw CException("Parent Component HEIGHT of drawable " + drawable.mName + " is null", "CheckParentBounds",
                         __LINE__);
}
} // namespace JuceKelvoraLib
