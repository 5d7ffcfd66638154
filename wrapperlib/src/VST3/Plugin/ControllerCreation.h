#pragma once

// The factory's create function for a controller class.

#include "basictools/Log.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace WrapperLib
{
// The new controller as its edit-controller interface, carrying one reference; null after
// a log line when its construction throws.
template <class Controller>
Steinberg::FUnknown* CreateControllerInstance(void* /*context*/)
{
    try
    {
        return static_cast<Steinberg::Vst::IEditController*>(new Controller());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "could not create instance of controller\n");
        return nullptr;
    }
}
} // namespace WrapperLib
