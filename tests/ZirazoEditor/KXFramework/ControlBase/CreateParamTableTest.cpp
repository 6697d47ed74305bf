// Create parameters: values as text, type names and the known ids.

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

// Returns the place of an id in the shared list of known ids, or -1. The loop runs on after a hit
// on purpose: a second hit fails the calling test, which is how the list is checked for repeats.
int32_t KnownPosition(const WideString& id)
{
    const Array<WideString>& known = KnownCreateParamIds();
    int32_t position = -1;
    for (uint32_t index = 0; index < known.GetCount(); ++index)
        if (*known.GetAt(index) == id) {
            EXPECT_EQ(position, -1) << "repeated known id";
            position = static_cast<int32_t>(index);
        }
    return position;
}

// A table without entries, so that a test controls all of its contents.
RCPtr<LCreateParamTable> EmptyTable()
{
    return RCPtr<LCreateParamTable>(new LCreateParamTable(CreateParamEntries()));
}

// The steps run in order on one table, so the second overwrites the first and reports S_FALSE for
// a replaced value. An unknown type code such as 7 is accepted, while an empty id is not.
TEST(CreateParamTable, Cases)
{
    RCPtr<LCreateParamTable> table = EmptyTable();
    struct Step {
        const char16_t* id;
        const char16_t* value;
        int32_t type;
        HRESULT result;
    } steps[] = {
        {u"NUMBER_OF_STATES", u"3", 1, S_OK},
        {u"NUMBER_OF_STATES", u"4", 1, S_FALSE},
        {u"ODD_TYPE", u"x", 7, S_OK},
        {u"", u"x", 0, E_INVALIDARG},
        {u"NOT_FOCUSABLE", u"True", 0, S_OK},
    };
    for (const Step& step : steps)
        EXPECT_EQ(table->SetParam(WideString(step.id), WideString(step.value), step.type), step.result)
            << WideString(step.id).ToNarrow().GetConstBuffer();

    WideString value;
    EXPECT_TRUE(table->FindParam(WideString(u"NUMBER_OF_STATES"), value));
    EXPECT_EQ(value, WideString(u"4"));
    value = WideString(u"kept");
    // Ids are compared with case, and a miss leaves the output as it was.
    EXPECT_FALSE(table->FindParam(WideString(u"not_focusable"), value));
    EXPECT_EQ(value, WideString(u"kept"));
    EXPECT_GE(KnownPosition(WideString(u"NUMBER_OF_STATES")), 0);

    // A marker that shows whether RemoveParam wrote the type. Code 7 is not handed back, so 42
    // survives, while the value is still returned; for NUMBER_OF_STATES the code 1 does come back.
    int32_t type = 42;
    EXPECT_EQ(table->RemoveParam(WideString(u"ODD_TYPE"), value, type), S_OK);
    EXPECT_EQ(value, WideString(u"x"));
    EXPECT_EQ(type, 42);
    EXPECT_EQ(table->RemoveParam(WideString(u"NUMBER_OF_STATES"), value, type), S_OK);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(table->RemoveParam(WideString(u"NUMBER_OF_STATES"), value, type), E_INVALIDARG);
    EXPECT_EQ(table->RemoveParam(WideString(), value, type), E_INVALIDARG);
    // Removing an entry from a table does not take its id out of the shared list.
    EXPECT_GE(KnownPosition(WideString(u"NUMBER_OF_STATES")), 0);
    // Three ids were stored and two removed, which leaves NOT_FOCUSABLE.
    EXPECT_EQ(table->GetEntries().size(), 1u);
}

// Names and codes convert both ways, with case mattering for names. On failure the output argument
// keeps its former content, so a caller may preset a default.
TEST(CreateParamTable, TypeNamesAreExact)
{
    int32_t code = -5;
    EXPECT_EQ(LCreateParamTable::ParseTypeName(WideString(u"boolean"), code), E_INVALIDARG);
    EXPECT_EQ(code, -5);
    EXPECT_EQ(LCreateParamTable::ParseTypeName(WideString(u"Boolean"), code), S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LCreateParamTable::ParseTypeName(WideString(u"String"), code), S_OK);
    EXPECT_EQ(code, 3);
    WideString name(u"kept");
    EXPECT_EQ(LCreateParamTable::TypeName(4, name), E_FAIL);
    EXPECT_EQ(name, WideString(u"kept"));
    EXPECT_EQ(LCreateParamTable::TypeName(2, name), S_OK);
    EXPECT_EQ(name, WideString(u"Real"));
}

// IS_RADIO is used first, yet INITIAL_VALUE has to stand before it in the known list.
TEST(CreateParamTable, CreateFilesIdsOnceInOrder)
{
    RCPtr<LCreateParamTable> earlier = EmptyTable();
    earlier->SetParam(WideString(u"IS_RADIO"), WideString(u"True"), 0);
    CreateParamEntries entries;
    entries[WideString(u"IS_RADIO")] = {WideString(u"False"), WideString(u"Boolean")};
    entries[WideString(u"INITIAL_VALUE")] = {WideString(u"1.000000"), WideString(u"Real")};
    const ConstRCPtr<LCreateParamTable> table = LCreateParamTable::Create(entries);
    EXPECT_LT(KnownPosition(WideString(u"INITIAL_VALUE")), KnownPosition(WideString(u"IS_RADIO")));
    // An existing table ranks above none, and equal entries in separate tables compare as 0.
    // Against earlier the result is -1 although this table has more entries, so the number of
    // entries does not decide.
    EXPECT_EQ(table->Compare(nullptr), 1);
    EXPECT_EQ(table->Compare(ConstRCPtr<LCreateParamTable>(new LCreateParamTable(entries))), 0);
    EXPECT_EQ(table->Compare(earlier), -1);
}

} // namespace
} // namespace KX
