// The forward real transform of JUCE's DSP module with its portable engine, compiled alone: the
// rest of the module would bring the audio modules into the plug-in.
#include <juce_dsp/juce_dsp.h>

#include <juce_dsp/frequency/juce_FFT.cpp>
