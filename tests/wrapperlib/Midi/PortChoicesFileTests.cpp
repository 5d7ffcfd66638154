// The file that keeps the user's choice of port per controller from one start to the next:
// read back as written, and a damaged one ignored with a warning, whatever it holds.

#include "CoreTestSupport.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using WrapperLib::OutputMidiManager;

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

class PortChoicesFileTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\n");
    }
    size_t Warnings() const
    {
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find("Unreadable MIDI port choices, ignored: " + mDir.File("midiports.xml")) != std::string::npos;
        return count;
    }
};

TEST_F(PortChoicesFileTest, TheChoicesAsWrittenReadBack)
{
    CoreTest::WriteFile(mDir.File("midiports.xml"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<midiports>\n"
                        "  <port controller=\"Pads &amp; Keys\" name=\"Pads MIDI 2\"/>\n"
                        "  <port controller=\"Keys\" name=\"\"/>\n  <port name=\"Lost\"/>\n</midiports>\n");
    OutputMidiManager manager(nullptr);
    manager.SetPortChoicesFile(mDir.File("midiports.xml"));
    EXPECT_EQ(manager.GetChosenPort("Pads & Keys"), "Pads MIDI 2");
    EXPECT_EQ(manager.GetChosenPort("Keys"), "");
    EXPECT_EQ(Warnings(), 0u);
}

// Among them a file the toolkit's XML parser never returned from (a processing instruction
// inside an element left open), met by the port choices' fuzzer.
TEST_F(PortChoicesFileTest, ADamagedFileIsIgnoredWithAWarning)
{
    for (const std::string& bytes :
         {FromHex("3c3f786d6c2076657273696f6e3da2312e302220656e636f64696e673d225554462538223f3e3c7274733e0a20203c706f727420636f6e74726f6c6c65723d226e673d225554462225616473203c3f4d4944492032222f783e6d6e3d22312e302220656e636f64696e673d225554462538223f3e0a3d220b65797322206e616d653d224b65797320506f7274222f3e0a3c2f6d696469706f7274733e0a"), std::string("<midiports><port controller=\"A\" name=\"B\""), std::string("\xff\xfe<x>")})
    {
        CoreTest::WriteFile(mDir.File("midiports.xml"), bytes);
        const size_t before = Warnings();
        OutputMidiManager manager(nullptr);
        manager.SetPortChoicesFile(mDir.File("midiports.xml"));
        EXPECT_EQ(manager.GetChosenPort("A"), "");
        EXPECT_EQ(Warnings(), before + 1) << bytes;
    }
}
} // namespace
