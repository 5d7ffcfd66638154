// JUCE's audio basics module as the plug-in compiles it: a file of its own, so that only the
// plug-in's copy is built for size (cmake/Juce.cmake).
#include <juce_audio_basics/juce_audio_basics.cpp>
