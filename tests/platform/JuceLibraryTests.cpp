// The one JUCE library links on its own: byte blocks survive the Base64 text the preferences use.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

TEST(JuceLibrary, Base64RoundTripsBinaryBytes)
{
    const unsigned char bytes[] = {0x00, 0xff, 0x10, 0x80, 0x7f};
    const juce::String text = juce::Base64::toBase64(bytes, sizeof(bytes));
    EXPECT_EQ(text, "AP8QgH8=");

    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, text));
    ASSERT_EQ(decoded.getDataSize(), sizeof(bytes));
    EXPECT_EQ(0, memcmp(decoded.getData(), bytes, sizeof(bytes)));
}
