/*
 * Wraps dlopen, dlsym and dlclose around a single handle and turns failures into text in
 * mLastError. A successful call leaves the old text in place, so the text counts only after a
 * failure. The handle is null whenever nothing is loaded, which GetFunction and Unload test before
 * they touch the loader.
 */
#include "basictools/DynamicLibrary.h"

#include <dlfcn.h>

namespace
{
const char* const kBundleUnsupported = "Loading a library as a bundle is not supported on this platform: ";
const char* const kNothingLoaded = "No library loaded";

// dlerror may return null, for instance when a symbol exists but its address is null; the fallback
// then stands in.
std::string TakeLoaderError(const char* fallback)
{
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}
} // namespace

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const char* path, bool isBundle)
{
    // An earlier library would otherwise stay open with no owner.
    Unload();
    mIsBundle = isBundle;
    if (isBundle)
    {
        mLastError = std::string(kBundleUnsupported) + (path != nullptr ? path : "");
        return false;
    }
    if (path == nullptr)
    {
        mLastError = "No library path given";
        return false;
    }
    // Discards a stale error, so that text read after dlopen belongs to this call.
    dlerror();
    mHandle = dlopen(path, RTLD_LAZY);
    if (mHandle == nullptr)
        mLastError = TakeLoaderError("dlopen failed");
    return mHandle != nullptr;
}

void* DynamicLibrary::GetFunction(const char* name, bool /*callBundleEntry*/)
{
    // dlsym with a null handle searches the whole process and would hand out someone
    // else's function.
    if (mHandle == nullptr)
    {
        // After a refused bundle load, the explanation from Load is kept.
        if (!mIsBundle)
            mLastError = kNothingLoaded;
        return nullptr;
    }
    if (name == nullptr)
    {
        mLastError = "No function name given";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(mHandle, name);
    if (address == nullptr)
        mLastError = TakeLoaderError("dlsym failed");
    return address;
}

void DynamicLibrary::Unload()
{
    if (mHandle == nullptr)
        return;
    dlclose(mHandle);
    mHandle = nullptr;
}
