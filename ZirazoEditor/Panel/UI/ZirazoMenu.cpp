/*
 * Builds the preset menu as a tree of descriptors and translates a chosen item back into a bank
 * and slot. All sends share one notification and all receives another, so the item's position in
 * the tree is the only thing that tells the presets apart. The order of insertion in
 * BuildZirazoMenuTree and the arithmetic in the two Find functions must therefore change together.
 */
#include "Panel/UI/ZirazoMenu.h"

#include "KXFramework/Controls/Menu/PopupMenu.h"

namespace KX {

namespace {

// A null notification leaves the item's notification text empty; the submenu parents are made this
// way.
RCPtr<LMenuItemDescriptor> MakeItem(const WideString& label, const char16_t* notification)
{
    return RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(label,
        notification != nullptr ? WideString(notification) : WideString(), true, false, false));
}

// A bank item holding Zirazo 1 to Zirazo 16, each delivering the notification.
RCPtr<LMenuItemDescriptor> MakeBank(uint32_t bank, const char16_t* notification)
{
    const RCPtr<LMenuItemDescriptor> item = MakeItem(WideString::Format(u"Bank %d", int(bank)), nullptr);
    for (uint32_t slot = 1; slot <= kZirazoMenuSlotCount; ++slot)
        item->InsertMenuItem(item->GetItemCount(), MakeItem(WideString::Format(u"Zirazo %d", int(slot)), notification));
    return item;
}

// The index of the chosen menu among its parent's items; -1 without parent or when absent.
int32_t IndexInParent(const LMenuActivationParam& activation)
{
    const LMenuDescriptor* menu = activation.m_menu.Get();
    const RCPtr<LMenuDescriptor>& parent = menu != nullptr ? menu->GetParent() : RCPtr<LMenuDescriptor>();
    if (!parent)
        return -1;
    // Compares by address, not label, since "Bank 3" exists under both the send and the receive
    // menu.
    for (uint32_t i = 0; i < parent->GetItemCount(); ++i)
        if (static_cast<const LMenuDescriptor*>(parent->GetItem(i).Get()) == menu)
            return int32_t(i);
    return -1;
}

} // namespace

RCPtr<LMenuDescriptor> BuildZirazoMenuTree(bool withSaveItem)
{
    RCPtr<LMenuDescriptor> root(new LMenuDescriptor());
    root->InsertItem(root->GetItemCount(), WideString(u"INIT"), WideString(NID_LOAD_INIT_ZIRAZO), 1, 0);
    const RCPtr<LMenuItemDescriptor> send = MakeItem(WideString(u"Send Zirazo To"), nullptr);
    const RCPtr<LMenuItemDescriptor> receive = MakeItem(WideString(u"Receive Zirazo From"), nullptr);
    for (uint32_t bank = 1; bank <= kZirazoMenuBankCount; ++bank) {
        send->InsertMenuItem(send->GetItemCount(), MakeBank(bank, SEND_ZIRAZO_TO_DEVICE_REQ));
        receive->InsertMenuItem(receive->GetItemCount(), MakeBank(bank, LOAD_ZIRAZO_FROM_DEVICE_REQ));
    }
    // The current slot: chosen in "Send Zirazo To" itself, its send derives the bank 0xFF, which
    // the device view turns into the slot the instrument loaded last.
    send->InsertItem(0, WideString(u"Save To Current Zirazo Slot"), WideString(SEND_ZIRAZO_TO_DEVICE_REQ), 1, 0);
    send->InsertSeparator(1);
    // This must stay the second top-level item: index 1 less the 2 leading items is -1, the byte
    // 0xFF that marks the current slot. At index 2 the same choice would come out as bank 0, an
    // ordinary bank.
    root->InsertMenuItem(root->GetItemCount(), send);
    root->InsertMenuItem(root->GetItemCount(), receive);
    if (withSaveItem)
        root->InsertMenuItem(root->GetItemCount(),
            MakeItem(WideString(u"Save Zirazo"), NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ));
    root->InsertMenuItem(root->GetItemCount(),
        MakeItem(WideString(u"Save As New Zirazo"), NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ));
    root->InsertMenuItem(root->GetItemCount(), MakeItem(WideString(u"Export As File"), NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE));
    root->InsertMenuItem(root->GetItemCount(), MakeItem(WideString(u"Load From File"), NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE));
    return root;
}

ZirazoMenuTarget FindReceiveTarget(const LMenuActivationParam& activation)
{
    const int32_t index = IndexInParent(activation);
    if (index < 0)
        return {};
    // Both numbers count from zero: Zirazo 5 in Bank 3 gives bank 2, slot 4.
    return {true, static_cast<uint8_t>(index), static_cast<uint8_t>(activation.m_index)};
}

ZirazoMenuTarget FindSendTarget(const LMenuActivationParam& activation)
{
    const int32_t index = IndexInParent(activation);
    if (index < 0)
        return {};
    // Bank 3 sits at index 4 here, so 4 - 2 gives bank 2, the same number as on the receive side.
    // The subtraction is done signed and then cut to a byte.
    return {true, static_cast<uint8_t>(index - int32_t(kSendMenuLeadingItems)), static_cast<uint8_t>(activation.m_index)};
}

} // namespace KX
