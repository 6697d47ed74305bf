#pragma once
// The device view's preset menu, and where a chosen item of it points on the instrument.
//
// Top level: "INIT", "Send Zirazo To", "Receive Zirazo From", "Save Zirazo" (only when the current
// preset is a library entry past the first), "Save As New Zirazo", "Export As File", "Load From
// File". "Send Zirazo To" holds "Save To Current Zirazo Slot", a separator and Bank 1 to Bank 16;
// "Receive Zirazo From" holds Bank 1 to Bank 16; every bank holds Zirazo 1 to Zirazo 16.
//
// A chosen item arrives as an activation {the menu it was chosen in, its index}. For a preset
// item that menu is its bank, and the bank's place in its parent gives the bank number; the
// current-slot item is chosen in "Send Zirazo To" itself, whose place in the top menu gives the
// bank 0xFF; the device view stores it into the slot the instrument loaded last.

#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

#include <cstdint>

namespace KX {

class LMenuActivationParam;

inline constexpr char16_t NID_LOAD_INIT_ZIRAZO[] = u"NID_LOAD_INIT_ZIRAZO";
inline constexpr char16_t SEND_ZIRAZO_TO_DEVICE_REQ[] = u"SEND_ZIRAZO_TO_DEVICE_REQ";
inline constexpr char16_t LOAD_ZIRAZO_FROM_DEVICE_REQ[] = u"LOAD_ZIRAZO_FROM_DEVICE_REQ";
inline constexpr char16_t NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ[] = u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ";
inline constexpr char16_t NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ[] = u"NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ";
inline constexpr char16_t NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE[] = u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE";
inline constexpr char16_t NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE[] = u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE";
inline constexpr char16_t NID_MENU_FILE_EXIT_REQ[] = u"NID_MENU_FILE_EXIT_REQ";
inline constexpr char16_t NID_OPEN_ZIRAZO_FILE_REQ[] = u"NID_OPEN_ZIRAZO_FILE_REQ";

inline constexpr uint32_t kZirazoMenuBankCount = 16;
inline constexpr uint32_t kZirazoMenuSlotCount = 16;
// The current-slot item and the separator before the banks of "Send Zirazo To".
inline constexpr uint32_t kSendMenuLeadingItems = 2;

// The whole menu; withSaveItem adds "Save Zirazo" after "Receive Zirazo From".
RCPtr<LMenuDescriptor> BuildZirazoMenuTree(bool withSaveItem);

// Where a chosen item points: {bank, slot}. found is false when the chosen menu has no parent or
// is not among its parent's items; nothing is to be sent then.
struct ZirazoMenuTarget {
    bool found = false;
    uint8_t bank = 0;
    uint8_t slot = 0;
};
// A preset of "Receive Zirazo From": bank = the bank's index there.
ZirazoMenuTarget FindReceiveTarget(const LMenuActivationParam& activation);
// An item of "Send Zirazo To": bank = the chosen menu's index in its parent less 2, as a byte.
ZirazoMenuTarget FindSendTarget(const LMenuActivationParam& activation);

} // namespace KX
