/*
 * Builds tables from short column lists and gives the tests a fixture and a log to work with them.
 * TableDescriptor turns each ColumnSpec into a column and, where wanted, a header. BuildTable
 * hands the result to the window and then looks the finished control up by its name. The other
 * fixture helpers work through that control, so BuildTable or BuildFour has to run before them.
 * TableLog records what the table sends from the moment it starts watching, so a test creates it,
 * or empties it, just before the action it checks.
 */
#pragma once
// A table as a skin builds it: header buttons on a 20-unit strip, list-box columns below them
// side by side (no bars of their own, rows as wide as the column), and the table's vertical bar
// at its right edge. The fixture's window holds it at (10, 10).

#include "ListBoxTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {

// This is both the height of the headers and the top of the columns, so the two always meet.
inline constexpr double kHeaderHeight = 20;
// Four columns of the default 80 units take 320 of the 336, leaving 16 at the right edge for the
// bar. Ten whole rows fit below the header strip, so a table with more rows has to scroll.
inline constexpr Place kTablePlace{10, 10, 336, 20 + 10 * kRowHeight};

inline RCPtr<LControlDescriptor> ColumnTemplate(const char16_t* className = u"Framework.ListBoxItem",
    std::initializer_list<RCPtr<LControlDescriptor>> children = {}, double height = kRowHeight)
{
    RCPtr<LControlDescriptor> item = TemplateItem(className, children, height);
    // Replaces the width from TemplateItem with the full client width (factor 1, nothing added),
    // so one template suits a column of 80 units as well as one of 128.
    item->GetLayout()->xSize = {kSizeClient, {}, 1.0f, 0.0};
    return item;
}

// number goes into the control's name and is not an index: the column numbered 1 is column 0 of
// the table. The default template is made anew for each spec that doesn't bring its own.
struct ColumnSpec {
    int32_t number;
    double width = 80;
    RCPtr<LControlDescriptor> templateItem = ColumnTemplate();
};

inline RCPtr<LControlDescriptor> ColumnDescriptor(const ColumnSpec& spec, double x)
{
    // The name is the prefix plus the number, which is how the table recognises its columns. The
    // height of 0 is only a placeholder, replaced below by one that depends on the parent.
    RCPtr<LControlDescriptor> column = Described(u"Framework.listboxNoScroll",
        (WideString(LMultiColumnListBox::kColumnPrefix) + WideString::Format(u"%d", spec.number)).GetConstBuffer(),
        FixedLayout(x, kHeaderHeight, spec.width, 0, 1), TextLooks(0xFF1A1C20u, 0));
    // Down to the table's bottom edge.
    column->GetLayout()->ySize = {kSizeParent, {}, 1.0f, 0.0};
    column->GetLayout()->tabStop = 1;
    return WithChildren(column, {spec.templateItem});
}

// The 14 button looks, the caption set in as far as the cells' texts.
inline RCPtr<LookList> HeaderLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    // All the looks are the same, so a header's appearance doesn't change when it is hovered or
    // pressed.
    for (int32_t look = 0; look < 14; ++look) {
        const ConstRCPtr<LLookTextDescriptor> text = LookTesting::Text(LookTesting::Axis(0, 6, 1, -4, 0.0f),
            LookTesting::Axis(0, 0, 1, 0, 0.5f), LookTesting::ColorPart(0xFFC9CED6u));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(0xFF33373Eu), {}, text))));
    }
    return looks;
}

inline RCPtr<LControlDescriptor> HeaderDescriptor(int32_t number, double x, double width)
{
    return Described(kButtonClassName,
        (WideString(LMultiColumnListBox::kHeaderPrefix) + WideString::Format(u"%d", number)).GetConstBuffer(),
        FixedLayout(x, 0, width, kHeaderHeight, 2), HeaderLooks());
}

// Columns side by side in the order given, a header over each of the first `headers` of them.
inline RCPtr<LControlDescriptor> TableDescriptor(const std::vector<ColumnSpec>& columns, size_t headers = 0,
    Place place = kTablePlace)
{
    // Across, the bar sits at the far edge with its own fixed thickness. Down, it takes the whole
    // height of the table, beside the header strip as well.
    const AxisPlace atRight{1.0f, 1.0f, 0, kSizeSelf, u"", 0, kBarThickness};
    const AxisPlace fullHeight{0, 0, 0, kSizeParent, u"", 1.0f, 0};
    RCPtr<LControlDescriptor> table = Described(LMultiColumnListBox::kSkinClassName, u"table",
        FixedLayout(place.x, place.y, place.width, place.height, 1), TextLooks(0xFF15171Au, 0));
    RCPtrArray<LControlDescriptor> children;
    children.Add(BarDescriptor(u"vBar", false, DockedLayout(atRight, fullHeight, true, 101)));
    double x = 0;
    for (size_t index = 0; index < columns.size(); ++index) {
        children.Add(ColumnDescriptor(columns[index], x));
        // The header takes the number of its column, not its position. Specs 1, 2 and 4 with three
        // headers give headers 1, 2 and 4, all at the x of their columns.
        if (index < headers)
            children.Add(HeaderDescriptor(columns[index].number, x, columns[index].width));
        // Each column starts where the one before ends: widths of 80 give 0, 80, 160. The order in
        // the list therefore decides the place, whatever the numbers are.
        x += columns[index].width;
    }
    table->GetSkinDescriptor()->SetSubControls(children);
    return table;
}

inline RCPtrArray<LRefCountedObject> RowTexts(std::initializer_list<const char16_t*> texts)
{
    RCPtrArray<LRefCountedObject> row;
    for (const char16_t* text : texts)
        row.Add(CreateStringable(WideString(text)));
    return row;
}

// The fixture over any list window fixture (the screenshots paint with their own renderer).
template <class Base = ListWindowFixture>
class TableFixtureT : public Base {
protected:
    // The class names must be registered before Build, as the factory creates the table from the
    // class name in its descriptor. The base is a template parameter, so its members need "this->"
    // to be found.
    void BuildTable(const std::vector<ColumnSpec>& columns, size_t headers = 0, Place place = kTablePlace,
        Place mainPlace = {0, 0, 400, 300})
    {
        for (const char16_t* name : LMultiColumnListBox::kSkinClassNames)
            this->app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<LMultiColumnListBox>);
        this->Build({TableDescriptor(columns, headers, place)}, mainPlace);
        table = this->template Child<LMultiColumnListBox>(u"table");
        ASSERT_TRUE(table);
    }
    // The standard table: four columns with headers.
    void BuildFour(Place place = kTablePlace, Place mainPlace = {0, 0, 400, 300})
    {
        BuildTable({{1}, {2}, {3}, {4}}, 4, place, mainPlace);
    }
    // Appends at the current row count. Every row needs one text for each column, or InsertRow
    // refuses it and the assertion ends the helper. It returns void because gtest's fatal
    // assertions require that.
    void AddRows(const std::vector<std::vector<const char16_t*>>& rows)
    {
        for (const auto& texts : rows) {
            RCPtrArray<LRefCountedObject> row;
            for (const char16_t* text : texts)
                row.Add(CreateStringable(WideString(text)));
            ASSERT_GE(table->InsertRow(table->GetItemCount(), row), 0);
        }
    }
    std::vector<std::string> ColumnTexts(int32_t column) const
    {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < table->GetItemCount(); ++row)
            texts.push_back(Narrow(table->GetItemText(column, row)));
        return texts;
    }
    std::vector<int32_t> SelectedIn(int32_t column) const
    {
        std::vector<int32_t> rows;
        for (uint32_t row : table->GetColumn(column)->GetSelectedIndexes())
            rows.push_back(int32_t(row));
        return rows;
    }
    // A point inside the cell that shows a row, in window coordinates.
    PointT<int32_t> CellPoint(int32_t column, int32_t rowPosition) const
    {
        const RCPtr<LListBoxItem> cell = table->GetColumn(column)->GetRowControl(rowPosition);
        // Without a control for that row the window's origin is used instead, so the point is then
        // not in the cell.
        const PointT<double> origin = cell ? cell->GetRootPosition() : PointT<double>{0, 0};
        return {int32_t(origin.x) + 10, int32_t(origin.y) + int32_t(kRowHeight / 2)};
    }
    // The column must have a header, as there is no fallback here. The point is 5 units down in a
    // strip of 20.
    PointT<int32_t> HeaderPoint(int32_t column) const
    {
        const PointT<double> origin = table->GetColumnHeader(column)->GetRootPosition();
        return {int32_t(origin.x) + 10, int32_t(origin.y) + 5};
    }

    RCPtr<LMultiColumnListBox> table;
};

using TableFixture = TableFixtureT<>;

// The table's notifications as "NAME" or "NAME column,row".
class TableLog : public LNotificationClient {
public:
    // Only these six notifications can reach the log. An empty log says nothing about others.
    void Watch(const RCPtr<LControl>& source)
    {
        for (const WideChar* name : {NID_SELECTION_CHANGE, NID_ITEM_ACTIVATED, NID_ITEM_DOUBLE_CLICKED,
                 NID_ITEM_RIGHT_CLICK, NID_ITEM_EDITED, NID_CLIENT_EXTENT_CHANGE})
            RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        std::string entry = Narrow(WideString(notification->GetName().GetConstBuffer()));
        // The cast gives null for a missing payload or one of another type, and the entry is then
        // the bare name. A payload of this type adds the pair, as in "NID_ITEM_ACTIVATED 1,5".
        if (const auto* pair = dynamic_cast<const LColumnRowParam*>(notification->GetPayload().Get()))
            entry += " " + std::to_string(pair->m_first) + "," + std::to_string(pair->m_second);
        entries.push_back(entry);
    }
    // Compares whole entries, so a bare name does not count those with a column and row behind it.
    size_t Count(const std::string& name) const
    {
        size_t count = 0;
        for (const std::string& entry : entries)
            count += entry == name ? 1 : 0;
        return count;
    }
    std::vector<std::string> entries;

protected:
    // Being protected, the destructor keeps a log from being created on the stack or deleted
    // directly. It is held through an RCPtr.
    ~TableLog() override = default;
};

inline RCPtr<TableLog> MakeTableLog(const RCPtr<LControl>& source)
{
    RCPtr<TableLog> log(new TableLog());
    log->Watch(source);
    return log;
}

} // namespace KX::Testing
