// Feeds arbitrary bytes to the JSON descriptor reader as an application document: parsed
// strictly, then read whole on a reading context over the program's resources. A broken
// document must end in the reader's or the parser's error, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const KX::JsonValues::Json document = KX::JsonValues::Json::parse(data, data + size, nullptr, true, false);
        KX::ControlSkinTable separateDocuments;
        KX::ControlSkinsInProgress inProgress;
        KX::JsonDescriptorReader reader(KX::WideString("::"), document, separateDocuments, inProgress);
        reader.ReadApplication();
    } catch (const std::exception&) {
        // a rejected document
    }
    return 0;
}
