// Feeds arbitrary text to the property-list reader; what parses must write and read back to the
// same text, as a load-save-load of a settings document does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KXFramework/System/XNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    KX::XNodeRoot errorNode = KX::XNode::CreateRoot(KX::XNode::None);
    KX::XNodeRoot root = KX::XNode::Parse(text.data(), text.size(), "fuzz", errorNode.get());
    if (!root)
        return 0;
    (void)root->FindPath("1_0_0.Entries[3].Name");
    KX::XNode::OutputString first;
    if (root->Write(first, KX::XNode::WriteFrame) != 0)
        std::abort();
    KX::XNodeRoot again = KX::XNode::Parse(first.text.data(), first.text.size(), "fuzz", nullptr);
    if (!again)
        std::abort();
    KX::XNode::OutputString second;
    again->Write(second, KX::XNode::WriteFrame);
    if (second.text != first.text)
        std::abort();
    return 0;
}
