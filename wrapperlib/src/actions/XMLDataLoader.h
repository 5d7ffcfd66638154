#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
// Fills a data parameter with a 6-byte routing block read from the algorithm file that the
// item of a discrete source parameter names ("xml_data_loader"). A route from source s
// (1 to 6) to destination d (0 to 7) is bit d * 6 + s - 1, least significant bit first.
class XMLDataLoader : public IParamAction
{
public:
    static constexpr size_t kBlockSize = 6;

    static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
                                                ParamIdFromName paramIdFromName,
                                                IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    XMLDataLoader(uint32_t srcParamId, uint32_t destParamId, std::vector<std::string> filePaths,
                  IBaseController* controller);

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;

    const std::vector<uint8_t>& GetDataBlock() const { return mDataBlock; }

private:
    void Load(const std::string& path);

    uint32_t mSrcParamId;
    uint32_t mDestParamId;
    std::vector<std::string> mFilePaths;
    IBaseController* mController;
    std::vector<uint8_t> mDataBlock;
    float mLastSrcValue = -1.0f;
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib
