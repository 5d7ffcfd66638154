/*
 * Describes the factory and its one class to the host. Each description is a function-local
 * static, built at the first call from the constants below and returned by reference, so callers
 * share one object.
 */
#include "wrapperlib/src/VST3/Plugin/PluginClassInfo.h"

namespace WrapperLib
{
namespace
{
const char* const kVendor = "Kelvora";
const char* const kUrl = "https://www.kelvora.example";
const char* const kEmail = "mailto:support@kelvora.example";
const char* const kClassName = "Vexo V";
const char* const kSubCategories = "Instrument|Synth";
const char* const kVersion = "1.1.1.1263";
const char* const kSdkVersion = "VST 3.6.13";
// VST3 hosts look for exactly this category to recognise an audio processor; spelled otherwise,
// the class would not be offered as a plug-in.
const char* const kAudioModuleClass = "Audio Module Class";
} // namespace

// Each word most significant byte first, so the bytes read as the four groups in order.
const Steinberg::TUID kProcessorClassId = INLINE_UID(0x4B656C76, 0x41564953, 0x5665786F, 0x50726F63);

const Steinberg::PFactoryInfo& GetFactoryInfo()
{
    static const Steinberg::PFactoryInfo info(kVendor, kUrl, kEmail, Steinberg::PFactoryInfo::kUnicode);
    return info;
}

const Steinberg::PClassInfo2& GetProcessorClassInfo()
{
    // kManyInstances lets the host create the class as often as it likes.
    static const Steinberg::PClassInfo2 info(kProcessorClassId, Steinberg::PClassInfo::kManyInstances,
                                             kAudioModuleClass, kClassName, 0, kSubCategories, "", kVersion,
                                             kSdkVersion);
    return info;
}
} // namespace WrapperLib
