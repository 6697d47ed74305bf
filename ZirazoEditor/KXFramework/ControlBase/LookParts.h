#pragma once
// What a look reads of its look-list entry: the effective client part, non-client list and text,
// the docked parts' rectangles on a control, and the one shared visual part of a part descriptor.

#include "KXFramework/ControlBase/VisualPart.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

class LDockedPart;
class LLookDescriptor;
class LLookTextDescriptor;
class LNonClientList;

namespace LookParts {

// The four offsets of the client part, unscaled.
struct ClientOffsets {
    int32_t left{0};
    int32_t top{0};
    int32_t right{0};
    int32_t bottom{0};
};

// Null when the entry has none (or, for the list and the text, says it has none).
const LDockedPart* GetClientPart(const LLookDescriptor& descriptor);
const LNonClientList* GetNonClientList(const LLookDescriptor& descriptor);
const LLookTextDescriptor* GetText(const LLookDescriptor& descriptor);

ClientOffsets GetClientOffsets(const LDockedPart& clientPart);
uint32_t GetDockedPartCount(const LNonClientList* list);
const LDockedPart& GetDockedPart(const LNonClientList& list, uint32_t index);
// The docked part's rectangle (x, y, width, height) on a control of that size at the scale.
RectT<int32_t> GetPlacementRect(const LDockedPart& part, int32_t width, int32_t height, float scale);

// The visual part of the docked part's, or the text's, part descriptor; null without one.
ConstRCPtr<LVisualPart> GetVisualPart(const LDockedPart& part);
ConstRCPtr<LVisualPart> GetTextVisualPart(const LLookTextDescriptor& text);

} // namespace LookParts
} // namespace KX
