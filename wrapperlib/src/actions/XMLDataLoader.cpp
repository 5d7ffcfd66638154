/*
 * Turns the chosen item of a discrete source parameter into a block of routing bits and writes it
 * to a destination parameter. Create checks that the source has items and that there is one
 * existing file per item, then subscribes to the source. A change of the source runs through
 * ParamChangedNotification, which maps the normalized value to an item index and hands the file at
 * that position to Load. Load builds the block from the file's "dest" and "src" elements and sets
 * the destination only after the whole file was read, so a file that fails leaves the old routing
 * in place.
 */
#include "wrapperlib/src/actions/XMLDataLoader.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ItemIndex.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
namespace UIBuilderUtils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

template <class... Parts>
void LogFailure(const char* category, int line, const Parts&... parts)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, "XMLDataLoader", ':', line,
                                      " [ ParamChangedNotification ] ", parts...);
}

// A decimal integer as strtol reads it (leading blanks, a sign, trailing text ignored);
// no digits or a value outside 32 bits throws.
int32_t ReadId(const XmlTools::Attribute* attribute)
{
    const std::string text = ActionTools::ValueOf(attribute);
    // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would look like an overflow here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        throw std::invalid_argument("not an integer: \"" + text + "\"");
    // Both tests are needed because the width of long differs by platform: with 64 bits 3000000000
    // is read without ERANGE and only the comparison catches it, with 32 bits only ERANGE does.
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN)
        throw std::out_of_range("integer out of range: \"" + text + "\"");
    return static_cast<int32_t>(value);
}
} // namespace

std::unique_ptr<IParamAction> XMLDataLoader::Create(const void* node, const std::string&,
                                                    ParamIdFromName paramIdFromName,
                                                    IBaseController* controller,
                                                    JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    const uint32_t srcId = ActionTools::RequiredParamId(element, "src", paramIdFromName, shared,
                                                        "[XMLDataLoader]", __FILE__, __LINE__);
    const uint32_t destId = ActionTools::RequiredParamId(element, "dest", paramIdFromName, shared,
                                                         "[XMLDataLoader]", __FILE__, __LINE__);
    // Checked before the first use of the controller, which is the descriptor lookup just below.
    if (controller == nullptr)
        THROW_ACTION_ERROR("[XMLDataLoader] a controller is required to read the descriptors");
    const ParamDescriptor& source = controller->GetDescProxy().GetDescriptorFromParamId(srcId);
    if (!source.mHasItems)
        THROW_ACTION_ERROR("[XMLDataLoader] SrcParam must be discrete: " + source.mName);
    const size_t itemCount = source.GetItemTexts().size();

    std::vector<std::string> paths;
    UIBuilderUtils::ForEachChild(element, shared, [&](const XmlTools::Node* child) {
        const std::string childName = ActionTools::NameOf(child);
        if (childName != "child")
            THROW_ACTION_ERROR("[XMLDataLoader] Unknown node " + childName);
        const XmlTools::Attribute* path = ActionTools::FindAttribute(child, "path");
        XmlTools::RequireAttribute(path, __FILE__, __LINE__, "path", "[XMLDataLoader] child");
        std::string fullPath;
        // A file that cannot be found is left out without an error of its own; the count check
        // below then reports it. With three items and three children, one of them not found, it
        // compares 2 with 3 and throws. The children's order matters, as path i serves item i.
        if (Resources::Instance()->FindFilePath(ActionTools::ValueOf(path), fullPath, true))
            paths.push_back(fullPath);
    });
    if (paths.size() != itemCount)
        THROW_ACTION_ERROR("[XMLDataLoader] Number of child:  " + std::to_string(paths.size()) +
                           " != Numbers of param values: " + std::to_string(itemCount));

    auto action = std::make_unique<XMLDataLoader>(srcId, destId, std::move(paths), controller);
    // Joined last, so a description that fails a check never subscribes. The subscriptions hold
    // the action's address, which stays the same when the unique_ptr is returned.
    action->mSubscriptions.Join(srcId);
    return action;
}

XMLDataLoader::XMLDataLoader(uint32_t srcParamId, uint32_t destParamId,
                             std::vector<std::string> filePaths, IBaseController* controller)
    : mSrcParamId(srcParamId),
      mDestParamId(destParamId),
      mFilePaths(std::move(filePaths)),
      mController(controller),
      mSubscriptions(controller, this)
{
}

void XMLDataLoader::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t)
{
    if (mController == nullptr || paramId != mSrcParamId)
        return;
    const float current = value.GetFloat();
    // The comparison is exact, so a repeated value loads nothing, while two different values that
    // fall on the same item load its file again.
    if (current == mLastSrcValue)
        return;
    // Remembered before the load, so a file that fails is not read again until the value changes.
    mLastSrcValue = current;

    const size_t itemCount =
        mController->GetDescProxy().GetDescriptorFromParamId(mSrcParamId).GetItemTexts().size();
    // The count is capped because the helper takes a 32-bit one. In the cast to size_t a negative
    // index would become a huge one, which the check below also stops.
    const auto index = static_cast<size_t>(
        ItemIndexFromNormalized(current, static_cast<int32_t>(std::min<size_t>(itemCount, INT32_MAX))));
    // The item list is the description's and the path list was checked against it at
    // creation; an item past the paths has no file to load.
    if (index >= mFilePaths.size())
        return;
    Load(mFilePaths[index]);
}

// Reports its failures to the log and returns nothing, so the caller cannot tell whether the
// destination was written.
void XMLDataLoader::Load(const std::string& path)
{
    std::error_code ignored;
    // This overload reports errors through the code instead of throwing, which matters because the
    // call stands outside the try block. A check that fails counts as a missing file.
    if (!std::filesystem::exists(path, ignored))
    {
        LogFailure("description", 57, "[XML] Error on parse algorithm file ", path);
        return;
    }
    try
    {
        // The nodes point into the document and the text, so both must live as long as root is in
        // use.
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        if (root == nullptr)
        {
            LogFailure("midi", 67, " Error on opening XML file : algorithm = ", path);
            return;
        }
        // Starts from zero for each load: a route the file does not name is off, and no bit of an
        // earlier file carries over.
        std::vector<uint8_t> block(kBlockSize, 0);
        for (const XmlTools::Node* dest = root->first_node("dest"); dest != nullptr;
             dest = dest->next_sibling("dest"))
        {
            // An element without an id ends the whole load, and the routes gathered so far are
            // dropped with the local block.
            const XmlTools::Attribute* destIdAttribute = ActionTools::FindAttribute(dest, "id");
            if (destIdAttribute == nullptr)
                return;
            // Held in 64 bits so that the multiplication by 6 below cannot overflow for any 32-bit
            // id.
            const int64_t d = ReadId(destIdAttribute);
            for (const XmlTools::Node* src = dest->first_node("src"); src != nullptr;
                 src = src->next_sibling("src"))
            {
                const XmlTools::Attribute* srcIdAttribute = ActionTools::FindAttribute(src, "id");
                if (srcIdAttribute == nullptr)
                    return;
                const int64_t s = ReadId(srcIdAttribute);
                // Six bits per dest, with dest ids counted from 0 and src ids from 1. Dest 2 with
                // src 3 gives 2 * 6 + 2 = 14, which is bit 6 of byte 1; dest 7 with src 6 gives
                // 47, the last bit that fits.
                const int64_t bit = d * 6 + (s - 1);
                // A route outside the 48 bits has no place in the block.
                if (bit < 0 || bit >= static_cast<int64_t>(kBlockSize * 8))
                    throw std::out_of_range("route dest " + std::to_string(d) + " src " +
                                            std::to_string(s) + " outside the routing block");
                // Bits fill each byte from the lowest up. The OR keeps the routes already set and
                // makes a repeated route harmless.
                block[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
            }
        }
        // The value below is given a pointer into the member, not into the local block, which ends
        // with this call.
        mDataBlock = block;
        mController->SetParamValue(kSourceProgrammatic, mDestParamId,
                                   ParamValue(mDataBlock.data(), mDataBlock.size()));
    }
    catch (const std::exception& error)
    {
        // Errors from the parser, from ReadId and from the route check end here, before the
        // destination was set.
        LogFailure("description", 101, "[XML] Error on parse XML data file ", path, " : ", error.what());
    }
    catch (...)
    {
        LogFailure("description", 106, "[XML] Error on parse XML data file ", path);
    }
}
} // namespace WrapperLib
