#pragma once
// A tree view as a skin would build it (the shipped descriptor has none): a list with both bars
// and a "templateItem" of the tree's item class whose "checkBox" button, 12 wide, sits at the
// row's left edge. Nodes are given as (text, parent index) in pre-order.

#include "ListBoxTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/TreeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr double kExpanderWidth = 12;
inline constexpr Place kTreePlace{10, 10, 240, 12 * kRowHeight};

// The box's 14 looks: grey while collapsed, the accent while expanded, dim on a leaf (disabled).
inline RCPtr<LookList> ExpanderLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < 14; ++look) {
        const uint32_t fill = look == 6 || look == 13 ? 0xFF2E3138u : look < 7 ? 0xFF5C636Du : 0xFF6FA8FFu;
        looks->Add(RCPtr<LLookDescriptor>(
            new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(fill), {}, {}))));
    }
    return looks;
}

inline RCPtr<LControlDescriptor> ExpanderDescriptor(double rowHeight = kRowHeight)
{
    RCPtr<LControlDescriptor> box = Described(kButtonClassName, u"checkBox",
        FixedLayout(0, (rowHeight - kExpanderWidth) / 2, kExpanderWidth, kExpanderWidth, 1), ExpanderLooks());
    box->GetLayout()->tabStop = -1;
    return box;
}

inline RCPtr<LControlDescriptor> TreeDescriptor(Place place = kTreePlace, double rowHeight = kRowHeight)
{
    RCPtr<LControlDescriptor> row = TemplateItem(LTreeViewItem::kSkinClassName, {ExpanderDescriptor(rowHeight)}, rowHeight);
    row->GetSkinDescriptor()->SetLookList(RowLooks(int32_t(kExpanderWidth) + 4));
    return ListDescriptor(u"tree", place, {}, row, LTreeView::kSkinClassName);
}

struct Node {
    const char16_t* text;
    int32_t parent;
};

inline void RegisterTreeClasses(LControlFactory& factory)
{
    RegisterListClasses(factory);
    factory.RegisterControlClass(WideString(LTreeView::kSkinClassName), &LControl::Create<LTreeView>);
    factory.RegisterControlClass(WideString(LTreeViewItem::kSkinClassName), &LControl::Create<LTreeViewItem>);
}

// Appends the nodes, hides what sits below an unchecked node and brings the rows into line, as a
// user of the class does after setting parents.
inline void AddNodes(LTreeView& tree, const std::vector<Node>& nodes)
{
    const int32_t first = tree.GetItemCount();
    for (const Node& node : nodes) {
        const int32_t index = tree.GetItemCount();
        tree.InsertItem(index, CreateStringable(WideString(node.text)));
        tree.GetTreeNode(index).parent = node.parent;
    }
    for (int32_t index = first; index < tree.GetItemCount(); ++index)
        if (tree.GetParentIndex(index) < 0)
            tree.UpdateDescendantVisibility(index);
    tree.RefreshItemControls(first);
    tree.UpdateClientExtent();
}

inline std::vector<std::string> NodeTexts(const LTreeView& tree)
{
    std::vector<std::string> texts;
    for (int32_t index = 0; index < tree.GetItemCount(); ++index)
        texts.push_back(Narrow(tree.GetItemText(index)));
    return texts;
}

inline std::vector<int32_t> Parents(const LTreeView& tree)
{
    std::vector<int32_t> parents;
    for (int32_t index = 0; index < tree.GetItemCount(); ++index)
        parents.push_back(tree.GetParentIndex(index));
    return parents;
}

// The texts of the nodes that have a row, top to bottom.
inline std::vector<std::string> ShownTexts(const LTreeView& tree)
{
    std::vector<std::string> texts;
    for (int32_t index = 0; index < tree.GetItemCount(); ++index)
        if (!tree.GetItem(index).hidden)
            texts.push_back(Narrow(tree.GetItemText(index)));
    return texts;
}

// The fixture over any list window fixture (the screenshots paint with their own renderer).
template <class Base = ListWindowFixture>
class TreeFixtureT : public Base {
protected:
    void BuildTree(const std::vector<Node>& nodes, Place place = kTreePlace, double rowHeight = kRowHeight,
        Place mainPlace = {0, 0, 400, 300})
    {
        RegisterTreeClasses(*this->app->GetControlFactory());
        this->Build({TreeDescriptor(place, rowHeight)}, mainPlace);
        tree = this->template Child<LTreeView>(u"tree");
        ASSERT_TRUE(tree);
        AddNodes(*tree, nodes);
    }
    LButton* Expander(int32_t item) const
    {
        const RCPtr<LListBoxItem> row = tree->GetRowControl(tree->GetItemControlIndex(item));
        return row ? dynamic_cast<LButton*>(row->GetChildControl(WideString(u"checkBox")).Get()) : nullptr;
    }
    PointT<int32_t> ExpanderPoint(int32_t item) const
    {
        const PointT<double> origin = Expander(item)->GetRootPosition();
        return {int32_t(origin.x) + 4, int32_t(origin.y) + 4};
    }

    RCPtr<LTreeView> tree;
};

using TreeFixture = TreeFixtureT<>;

} // namespace KX::Testing
