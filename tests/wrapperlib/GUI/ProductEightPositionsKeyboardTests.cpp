// The eight-position keyboard on the product's parameters and the real controller: its key
// writes become notes for the processor.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboardKey.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::EightPositionsKeyboard;

class ProductEightPositionsKeyboardTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    // Five keys from C4, one position each, 20 pixels apart.
    void WriteKeys() const
    {
        // Key folder and image names carry the layout: note 62 becomes key_62/pos_1_x_40.png, its
        // left edge (62 - 60) * 20 = 40. The last key, 64, starts at 80 and ends at 100, the width
        // the test gives the keyboard.
        const std::filesystem::path folder = mDir.File(mResources + "eight");
        std::filesystem::create_directories(folder);
        juce::File(folder.string() + "/info.txt").replaceWithText("keys");
        for (int note = 60; note < 65; ++note)
        {
            std::filesystem::create_directories(folder / ("key_" + std::to_string(note)));
            juce::Image image(juce::Image::ARGB, 20, 100, true);
            image.clear(image.getBounds(), juce::Colours::white);
            // The stream is destroyed at the end of each pass, so the PNG is flushed and closed
            // before the keyboard loads it.
            juce::FileOutputStream out(juce::File(
                (folder / ("key_" + std::to_string(note)) / ("pos_1_x_" + std::to_string((note - 60) * 20) + ".png"))
                    .string()));
            juce::PNGImageFormat().writeImageToStream(image, out);
        }
    }

    // Drains the first slot's input queue and returns status and two data bytes in queue order; a
    // later call therefore sees only what was queued since.
    std::vector<std::array<uint8_t, 3>> TakeNotes()
    {
        std::vector<std::array<uint8_t, 3>> notes;
        Processor::KelvoraMIDIPacket packet{};
        while (mController->GetProcessDataManager()->GetSlotQueues().mMidiInputQueue[0].pop(packet))
            notes.push_back({packet.mStatus, packet.mData1, packet.mData2});
        return notes;
    }
};

TEST_F(ProductEightPositionsKeyboardTest, APressQueuesItsNoteForTheProcessor)
{
    WriteKeys();
    // The parser works inside this buffer and its nodes point into it, so the text is a mutable
    // string declared before the document.
    std::string text = R"(<eight-positions-keyboard param="KeyboardNote61" x="0" y="0" w="100" h="100"
        img-path="eight" midi-first="60" nb-keys="5"/>)";
    XmlTools::Document document;
    document.parse<0>(text.data());
    JuceKelvoraLib::DeclarativeUI::SShared& shared = mBuilder->GetShared();
    std::unique_ptr<EightPositionsKeyboard> keyboard(EightPositionsKeyboard::Create(document.first_node(), "K", shared));
    keyboard->setBounds(0, 0, 100, 100);
    keyboard->setVisible(true);
    keyboard->InitAfterAllGUILoaded(keyboard.get());
    // Drops whatever the set-up queued, so the next take holds the press alone.
    TakeNotes();

    JuceKelvoraLib::EightPositionsKeyboardKey& c = *keyboard->GetUpperKey(60);
    const juce::Point<float> middle(10.0f, 50.0f);
    c.mouseDown(ProductLayoutSupport::PressEvent(c, middle, middle));
    // 0x90 is a note-on on the first channel, 60 the key, 63 the velocity from a press halfway
    // down the key. The parameter's number is one above the note: KeyboardNote61 drives note 60.
    EXPECT_EQ(TakeNotes(), (std::vector<std::array<uint8_t, 3>>{{0x90, 60, 63}}));
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("KeyboardNote61")), 63.0f / 127.0f);
    c.mouseUp(ProductLayoutSupport::PressEvent(c, middle, middle));
    // Releasing gives a note-off, status 0x80, with velocity 0.
    EXPECT_EQ(TakeNotes(), (std::vector<std::array<uint8_t, 3>>{{0x80, 60, 0}}));
}
} // namespace
#endif
