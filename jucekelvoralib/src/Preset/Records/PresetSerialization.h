#pragma once

// Class versions and tracking of the preset records, for the units that instantiate their
// serialize functions. Everything else uses PresetArchive.h.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(JuceKelvoraLib::PresetData, 7)
BOOST_CLASS_VERSION(JuceKelvoraLib::PresetDataId, 7)
BOOST_CLASS_VERSION(JuceKelvoraLib::PresetDataFactoryModified, 7)
BOOST_CLASS_VERSION(JuceKelvoraLib::PresetDataParseHelper, 0)
BOOST_CLASS_VERSION(JuceKelvoraLib::FileToImport, 1)

// No record is ever written through a pointer.
BOOST_CLASS_TRACKING(JuceKelvoraLib::PresetData, boost::serialization::track_never)
BOOST_CLASS_TRACKING(JuceKelvoraLib::PresetDataId, boost::serialization::track_never)
BOOST_CLASS_TRACKING(JuceKelvoraLib::PresetDataFactoryModified, boost::serialization::track_never)
BOOST_CLASS_TRACKING(JuceKelvoraLib::PresetDataParseHelper, boost::serialization::track_never)
BOOST_CLASS_TRACKING(JuceKelvoraLib::FileToImport, boost::serialization::track_never)

namespace JuceKelvoraLib
{
// The highest class version of PresetData and PresetDataId this reader understands.
constexpr unsigned int kHighestReadableVersion = 9;
} // namespace JuceKelvoraLib
