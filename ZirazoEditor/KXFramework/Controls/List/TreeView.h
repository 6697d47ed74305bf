#pragma once
// KX::LTreeView ("Framework.TreeView"): a tree shown as a flat checked list. The nodes stand in
// pre-order (each node followed by all of its descendants) and each node knows the index of its
// parent. A row's check box is the node's expander: a node shows while all of its ancestors are
// checked, and rows are indented by depth.
//
// The nodes are the checked list box's records with a parent index beside each, kept in step by
// the record operations: inserting, erasing and swapping move the parent with its record.
// Erasing a node erases its whole subtree and keeps every other parent index right.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/List/CheckedListBoxItem.h"

#include <vector>

namespace KX {

// The row control of a tree view: a checked list box item.
class LTreeViewItem : public LCheckedListBoxItem {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.TreeViewItem";
    static constexpr char kQualifiedClassName[] = "KX::LTreeViewItem";

    LTreeViewItem(LControl* parent, const Text& name) : LCheckedListBoxItem(parent, name) {}

protected:
    ~LTreeViewItem() override = default;
};

class LTreeView : public LViewWithHandler<LTreeView, LCheckedListBox> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.TreeView";
    static constexpr char kQualifiedClassName[] = "KX::LTreeView";

    // One node: its record and its parent's index (-1 at the top level). Users set a node's
    // parent through it.
    struct TreeNode {
        CheckedItem& item;
        int32_t& parent;
    };

    LTreeView(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the tree's own slots
    // Moves the node and its subtree below the new parent (negative: the top level); the node's
    // new index, or the index unchanged when refused.
    virtual int32_t MoveItem(int32_t index, int32_t newParent);
    // -1 out of range.
    virtual int32_t GetParentIndex(int32_t index) const;
    // The number of ancestors; 0 out of range.
    virtual uint32_t GetItemDepth(int32_t index) const;
    // The items right after the node that lie deeper than it; 0 out of range.
    virtual int32_t GetDescendantCount(int32_t index) const;
    // Unchecked: 0 <= index < item count.
    virtual TreeNode GetTreeNode(int32_t index);
    // Hides every descendant below an unchecked ancestor and shows the others.
    virtual void UpdateDescendantVisibility(int32_t index);

    // ------------------------------------------------------------ overrides
    void OnIdle() override;
    HRESULT Initialize() override;
    // The node and its whole subtree; every selected node of the subtree is deselected first.
    int32_t RemoveItem(int32_t index) override;
    // A tree is not sorted: E_NOTIMPL, and SortAllItems answers false.
    HRESULT SortItems(int32_t start, int32_t count) override;
    HRESULT CreateItemControls() override;
    // The checked list's row, then the expander enabled for a node with descendants and the row
    // indented by depth times the check box's width.
    HRESULT GetItemControl(int32_t item, int32_t& row) override;
    HRESULT SwapItems(int32_t a, int32_t b) override;
    HRESULT InsertItemRecord(int32_t index) override;
    HRESULT EraseItemRecord(int32_t index) override;
    void SetCheckBoxesAutoToggle(bool on) override;

    // ------------------------------------------------------------ plain operations
    // False out of range; a node is not its own ancestor.
    bool IsAncestor(int32_t ancestor, int32_t index) const;
    // Checks the node and shows its descendants.
    void ExpandItem(int32_t index);
    bool IsRefreshing() const noexcept { return m_refreshing; }

protected:
    ~LTreeView() override;

private:
    int OnCheckBoxValueChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int HandleCheckBoxPress(const RCPtr<LNotificationDistributor>& distributor, const WideChar* notificationName);
    // The row's box reports to the tree, in the current mode, instead of to the checked list.
    void ListenToCheckBox(LButton& box);
    void ShapeRow(int32_t item, int32_t row);
    // The parent index stepped over as nodes leave; cut off after as many steps as there are
    // nodes, so that a parent chain the user made circular still ends.
    template <class Visit>
    void WalkAncestors(int32_t index, Visit visit) const;

    std::vector<int32_t> m_parents;
    bool m_refreshing = false;
};

} // namespace KX
