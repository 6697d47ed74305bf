/*
 * Checks how the modules of the instrument's tree share out parameter ids, find the owner of an
 * id, and pass reads and writes up to the root. SetFirstParamID numbers a module and its children
 * from a first id and refuses a place that does not fit; after that GetParamModule can find
 * owners. The tests on the Tree fixture act on a module and then look at the lists, values and
 * read counter of its TestRootModule. The others place modules under a bare root or use them with
 * no parent.
 */
#include "tests/ZirazoEditor/DeviceControl/TestRootModule.h"

#include "DeviceControl/GeneratedCode/Engine/Src/Arp.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Envelope.h"
#include "DeviceControl/GeneratedCode/Engine/Src/FilterParameters.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Globals.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Modulatation.h"
#include "DeviceControl/GeneratedCode/Engine/Src/NotePool.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Step.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Zirazo.h"
#include "KXFramework/ObjectBase/Exception.h"

#include "tests/support/WithoutLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using ModuleValue = LParameterizedModule::Value;

// The module ranges as the instrument defines them, written out independently of the table the
// modules are generated from.
struct OwnerRange {
    uint32_t first, own, instances;
};
// Instance k of a row owns the ids from first + k * own on: {29, 4, 2} stands for 29 to 32 and 33
// to 36. The rows follow each other without a gap from 0 to 801, and their instances add up to the
// 170 owners counted below.
const OwnerRange kOwnerRanges[] = {
    {0, 6, 1},   {6, 8, 1},   {14, 6, 1},   {20, 4, 1},    {24, 5, 1},   {29, 4, 2},  {37, 4, 1},
    {41, 6, 1},  {47, 4, 1},  {51, 1, 1},   {52, 12, 1},   {64, 2, 9},   {82, 10, 1}, {92, 1, 64},
    {156, 3, 1}, {159, 1, 1}, {160, 3, 1},  {163, 9, 64},  {739, 2, 16}, {771, 31, 1},
};

// The subtraction is unsigned, so one comparison tests both ends: an id below the instance wraps
// to a huge number and fails. Id 33 misses instance 0 of {29, 4, 2}, as 4 is not below 4, and
// matches instance 1 with 0, giving first 33, own 4, index 1. The outputs stay untouched when
// false is returned.
bool ExpectedOwner(uint32_t id, uint32_t& first, uint32_t& own, uint32_t& index)
{
    for (const OwnerRange& r : kOwnerRanges)
        for (uint32_t k = 0; k < r.instances; ++k)
            if (id - (r.first + k * r.own) < r.own) {
                first = r.first + k * r.own;
                own = r.own;
                index = k;
                return true;
            }
    return false;
}

// Only the framework's logic error is turned into text; another exception type escapes and fails
// the test. The marker for no exception is a text too, so accepted and refused calls can be
// compared in the same way.
template <class F>
std::string TreeThrownText(F&& f)
{
    try {
        f();
    } catch (const KX::Exception<std::logic_error>& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

using KXTest::WithoutLine;


// The order of the two members matters: device is initialised by a call on root. Each test gets a
// fresh pair, numbered from 0, so the root's lists and counter start empty.
struct Tree : ::testing::Test {
    KX::RCPtr<TestRootModule> root = TestRootModule::Create();
    KX::RCPtr<KX::LDevice> device = root->AttachDevice();
};

} // namespace

TEST_F(Tree, EveryIdHasTheOwnerOfItsRange)
{
    std::set<LParameterizedModule*> owners;
    for (uint32_t id = 0; id < 802; ++id) {
        uint32_t first = 0, own = 0, index = 0;
        ASSERT_TRUE(ExpectedOwner(id, first, own, index)) << id;
        const KX::RCPtr<LParameterizedModule> owner = root->GetParamModule(id);
        ASSERT_TRUE(owner) << id;
        EXPECT_EQ(owner->GetFirstParamID(), first) << id;
        EXPECT_EQ(owner->GetOwnParamCount(), own) << id;
        EXPECT_EQ(owner->GetInstanceIndex(), index) << id;
        EXPECT_TRUE(owner->GetParamValueDefault(id).IsEmpty()) << id;
        owners.insert(owner.Get());
    }
    // 170 modules own ids; with the device and the root the tree has 172.
    EXPECT_EQ(owners.size(), 170u);
    EXPECT_FALSE(root->GetParamModule(802));
    EXPECT_FALSE(device->GetParamModule(802));
    EXPECT_FALSE(device->GetParamModule(0xFFFFFF00u));
}

TEST_F(Tree, LookupAnswersOnlyForItsOwnSubtree)
{
    // The arp owns 82 to 91 and its 64 rests 92 to 155, so 81 and 156 are the nearest ids outside
    // its subtree.
    const auto arp = device->GetZirazo()->GetArp();
    EXPECT_EQ(arp->GetParamModule(91).Get(), arp.Get());
    EXPECT_EQ(arp->GetParamModule(92)->GetFirstParamID(), 92u);
    EXPECT_EQ(arp->GetParamModule(155)->GetInstanceIndex(), 63u);
    EXPECT_FALSE(arp->GetParamModule(156));
    EXPECT_FALSE(arp->GetParamModule(81));
    // The sequence reaches from 160 to 770: its own three ids, 64 steps of nine from 163, then 16
    // note pools of two from 739. 770 is in the last pool, (770 - 739) / 2 = 15.
    const auto sequence = device->GetSequence();
    EXPECT_FALSE(sequence->GetParamModule(159));
    EXPECT_FALSE(sequence->GetParamModule(771));
    EXPECT_EQ(sequence->GetParamModule(770)->GetInstanceIndex(), 15u);
    EXPECT_FALSE(device->GetZirazo()->GetParamModule(160));
    // Leaves answer themselves, whatever the id.
    const auto mixer = device->GetZirazo()->GetMixer();
    // A leaf makes no range check in the lookup, so the caller has to know that the id is in its
    // range before it asks.
    EXPECT_EQ(mixer->GetParamModule(5).Get(), mixer.Get());
}

TEST_F(Tree, ChildrenAreNumberedInChildOrder)
{
    const auto zirazo = device->GetZirazo();
    EXPECT_EQ(zirazo->GetModulatation(3)->GetFirstParamID(), 70u);
    EXPECT_EQ(zirazo->GetModulatation(3)->GetInstanceIndex(), 3u);
    EXPECT_EQ(zirazo->GetEnvelopes()->GetEnvelope(1)->GetFirstParamID(), 33u);
    EXPECT_EQ(device->GetSequence()->GetStep(63)->GetFirstParamID(), 730u);
    EXPECT_EQ(device->GetSequence()->GetNotePool(15)->GetFirstParamID(), 769u);
    EXPECT_EQ(device->GetGlobals()->GetFirstParamID(), 771u);
    EXPECT_EQ(zirazo->GetConstModWheel().Get(), zirazo->GetModWheel().Get());
    EXPECT_EQ(zirazo->GetParent(), device.Get());
}

TEST(ModulePlacement, OffsetsAreCheckedAgainstTheTop)
{
    struct Case {
        std::function<KX::RCPtr<LParameterizedModule>()> create;
        const char* name;
        uint32_t offset, index;
        bool accepted;
    };
    // The index is 0 in each row, even for offset 66, which is the place of instance 1, so only
    // the offset decides. A place passes when an instance starts there: LModulatation fits at 64,
    // 66 and so on to 80, while 65 falls inside an instance and 82 is past the last.
    const Case cases[] = {
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LModulatation::Create()); }, "LModulatation", 66, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LModulatation::Create()); }, "LModulatation", 65, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LModulatation::Create()); }, "LModulatation", 82, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LFilterParameters::Create()); }, "LFilterParameters", 6, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LFilterParameters::Create()); }, "LFilterParameters", 7, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LArpRests::Create()); }, "LArpRests", 95, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LArpRests::Create()); }, "LArpRests", 91, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LArpRests::Create()); }, "LArpRests", 156, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LEnvelope::Create()); }, "LEnvelope", 33, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LEnvelope::Create()); }, "LEnvelope", 30, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LStep::Create()); }, "LStep", 172, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LStep::Create()); }, "LStep", 164, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LStep::Create()); }, "LStep", 739, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LNotePool::Create()); }, "LNotePool", 769, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LNotePool::Create()); }, "LNotePool", 740, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LGlobals::Create()); }, "LGlobals", 771, 0, true},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LGlobals::Create()); }, "LGlobals", 770, 0, false},
        {[] { return KX::RCPtr<LParameterizedModule>(KX::LGlobals::Create()); }, "LGlobals", 772, 0, false},
    };
    for (const Case& c : cases) {
        const auto top = TestRootModule::Create();
        // The top starts at 1000 so that a check against absolute ids, instead of offsets from the
        // top, would show up as a failure.
        top->SetFirstParamID(nullptr, 1000, 0);
        const auto module = c.create();
        const std::string text = TreeThrownText([&] { module->SetFirstParamID(top.Get(), 1000 + c.offset, c.index); });
        const std::string name = c.name;
        const std::string expected = "Logic Error : Invalid FirstParamID : KX::" + name
                                   + "::SetFirstParamID : ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/"
                                   + name.substr(1);
        EXPECT_EQ(WithoutLine(text), c.accepted ? "(nothing thrown)" : expected) << name << " at " << c.offset;
    }
}

TEST(ModulePlacement, AWrongPlaceDeepInTheTreeIsReportedByTheDeepestModule)
{
    const auto top = TestRootModule::Create();
    const auto zirazo = KX::LZirazo::Create();
    // From 1 the filter parameters would land on 7 instead of 6. Their own check throws, and its
    // text comes out of the call on the zirazo.
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { zirazo->SetFirstParamID(top.Get(), 1, 0); })),
              "Logic Error : Invalid FirstParamID : KX::LFilterParameters::SetFirstParamID : "
              "ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/FilterParameters");
    const auto device = KX::LDevice::Create();
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { device->SetFirstParamID(top.Get(), 1, 0); })),
              "Logic Error : Invalid FirstParamID : KX::LFilterParameters::SetFirstParamID : "
              "ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/FilterParameters");
}

TEST_F(Tree, ReadsOutsideTheRangeThrowAndSetsReturnMinusOne)
{
    const auto octave = device->GetZirazo()->GetKeyboardOctave();
    // 159 is owned by a different module, and the octave does not forward it there: the local
    // calls answer only for a module's own ids and the pass-through ones.
    const auto key = LParameterizedModule::MakeKey(159);
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { octave->GetParamValueLocal(key); })),
              "Logic Error : KX::LKeyboardOctave::GetParamValueLocal : "
              "ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave");
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { octave->GetParamValueDefault(159); })),
              "Logic Error : KX::LKeyboardOctave::GetParamValueDefault : "
              "ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave");
    EXPECT_EQ(octave->SetParamValueLocal(key, ModuleValue(int16_t(1)), false), -1);
    // 0xFFFFFF80 is just past the pass-through ids, which end at 0xFFFFFF7F, so it is refused like
    // an ordinary foreign id.
    EXPECT_EQ(octave->SetParamValueLocal(LParameterizedModule::MakeKey(0xFFFFFF80u), ModuleValue(int16_t(1)), false), -1);
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { octave->GetParamValueLocal(LParameterizedModule::MakeKey(0xFFFFFF80u)); })),
              "Logic Error : KX::LKeyboardOctave::GetParamValueLocal : "
              "ZirazoEditor/DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave");
    const auto sequence = device->GetSequence();
    // 163 is the first id of step 0, a child of the sequence; a local set does not go down to
    // children.
    EXPECT_EQ(sequence->SetParamValueLocal(LParameterizedModule::MakeKey(163), ModuleValue(int16_t(1)), false), -1);
    EXPECT_TRUE(root->m_sets.empty());
}

TEST_F(Tree, TheDeviceOwnsNoIdAndThrowsTheBaseText)
{
    const auto key = LParameterizedModule::MakeKey(5);
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { device->SetParamValueLocal(key, ModuleValue(int16_t(1)), false); })),
              "Logic Error : LParameterizedModule::SetParamValueLocal : ZirazoEditor/Panel/Engine/RootModuleInterface");
    EXPECT_EQ(WithoutLine(TreeThrownText([&] { device->GetParamValueLocal(key); })),
              "Logic Error : LParameterizedModule::GetParamValueLocal : ZirazoEditor/Panel/Engine/RootModuleInterface");
    EXPECT_TRUE(device->GetParamValueDefault(5).IsEmpty());
    // A pass-through id goes on to the root's set.
    EXPECT_EQ(device->SetParamValueLocal(LParameterizedModule::MakeKey(0xFFFFFF10u), ModuleValue(int16_t(3)), false), 0);
    // The device went through the root's SetParamValue, hence the 0 and the entry in m_sets. The
    // arp, in the test further down, sends such an id by SendPassThroughParamValue and returns 1.
    ASSERT_EQ(root->m_sets.size(), 1u);
}

TEST_F(Tree, ValuesTravelToTheRootUnchanged)
{
    const auto osc2 = device->GetZirazo()->GetOSC2();
    EXPECT_EQ(osc2->SetParamValueLocal(LParameterizedModule::MakeKey(45), ModuleValue(int16_t(-8191)), true), 0);
    ASSERT_EQ(root->m_sets.size(), 1u);
    EXPECT_EQ(root->m_sets[0].id, 45u);
    EXPECT_EQ(root->m_sets[0].value.GetInt16(), -8191);
    EXPECT_TRUE(root->m_sets[0].fromDevice);
    EXPECT_EQ(osc2->GetParamValueLocal(LParameterizedModule::MakeKey(45)).GetInt16(), -8191);
    // Changed behind the module's back: the next read gives 7, so the module holds no copy of its
    // own.
    root->m_values[45] = ModuleValue(int16_t(7));
    EXPECT_EQ(osc2->GetParamValueLocal(LParameterizedModule::MakeKey(45)).GetInt16(), 7);
}

TEST_F(Tree, PassThroughIdsAreSentOnlyWhenTheyDoNotComeFromTheDevice)
{
    const auto arp = device->GetZirazo()->GetArp();
    const auto key = LParameterizedModule::MakeKey(0xFFFFFF00u);
    // A value that came from the device is accepted with 1 but not sent, so it is not echoed back
    // to its source.
    EXPECT_EQ(arp->SetParamValueLocal(key, ModuleValue(int16_t(1)), true), 1);
    EXPECT_TRUE(root->m_sent.empty());
    EXPECT_EQ(arp->SetParamValueLocal(key, ModuleValue(int16_t(1)), false), 1);
    ASSERT_EQ(root->m_sent.size(), 1u);
    EXPECT_EQ(root->m_sent[0].id, 0xFFFFFF00u);
    EXPECT_EQ(arp->SetParamValueLocal(LParameterizedModule::MakeKey(0xFFFFFF7Fu), ModuleValue(int16_t(1)), false), 1);
    EXPECT_EQ(arp->SetParamValueLocal(LParameterizedModule::MakeKey(0xFFFFFFFFu), ModuleValue(int16_t(1)), false), -1);
    EXPECT_TRUE(root->m_sets.empty());
}

TEST_F(Tree, WalksReadEveryIdOnceAndChangeNothing)
{
    // One stored value gives the last check its point: a read that inserted missing ids, or a
    // write to another id, would change the map's size.
    root->m_values[7] = ModuleValue(int16_t(11));
    device->RefreshParamValues();
    EXPECT_EQ(root->m_reads, 802);
    device->ResetParamValues();
    // Still 802: the reset reads nothing. The defaults in the tree are empty, and nothing is
    // written either.
    EXPECT_EQ(root->m_reads, 802);
    EXPECT_TRUE(root->m_sets.empty());
    EXPECT_TRUE(root->m_sent.empty());
    EXPECT_EQ(root->m_values.size(), 1u);
}

TEST(ModuleBase, AModuleWithoutParentAnswersEmpty)
{
    const auto mixer = KX::LMixer::Create();
    const auto key = LParameterizedModule::MakeKey(0);
    EXPECT_EQ(mixer->StoreParamValue(key, ModuleValue(int16_t(1))), KX::E_FAIL);
    EXPECT_TRUE(mixer->GetStoredParamValue(key).IsEmpty());
    EXPECT_TRUE(mixer->GetParamValue(key).IsEmpty());
    EXPECT_EQ(mixer->SetParamValue(key, ModuleValue(int16_t(1)), false), -1);
    EXPECT_EQ(mixer->GetRootModule().Get(), mixer.Get());
    // Unnumbered, the mixer sits at 0 and owns 0 .. 3.
    EXPECT_EQ(mixer->SetParamValueLocal(key, ModuleValue(int16_t(1)), false), -1);
    // Id 0 is in the mixer's range, so the -1 above does not come from a foreign id: with no
    // parent there is nowhere to pass the value.
    EXPECT_EQ(mixer->CheckParam(0), 1);
}

TEST(ModuleBase, AFreshPresetHasAllChildrenUnnumbered)
{
    const auto zirazo = KX::LZirazo::Create();
    for (uint32_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(zirazo->GetModulatation(i));
        // Creating a zirazo builds its children at once, but ids and parents are set only by
        // SetFirstParamID, so until then each of them reports first id 0.
        EXPECT_EQ(zirazo->GetModulatation(i)->GetFirstParamID(), 0u);
        EXPECT_EQ(zirazo->GetModulatation(i)->GetParent(), nullptr);
    }
    EXPECT_TRUE(zirazo->GetArp()->GetArpRests(63));
    EXPECT_FALSE(zirazo->GetModulatation(9));
}

namespace {

// A view of the envelope section that has only its amplifier envelope.
class EnvelopesView : public IEnvelopes {
public:
    static KX::RCPtr<EnvelopesView> Create() { return KX::RCPtr<EnvelopesView>(new EnvelopesView()); }
    KX::RCPtr<IEnvelope> GetEnvelope(uint32_t index) override
    {
        return index == 1 ? KX::RCPtr<IEnvelope>(m_amp) : KX::RCPtr<IEnvelope>();
    }

private:
    EnvelopesView() = default;
    KX::RCPtr<KX::LEnvelope> m_amp = KX::LEnvelope::Create();
};

} // namespace

TEST(ModuleView, AViewIsNumberedAndSearchedByTheSameInterfaceCode)
{
    const auto top = TestRootModule::Create();
    const auto view = EnvelopesView::Create();
    view->SetFirstParamID(top.Get(), 24, 0);
    // The missing envelope 0 still takes up its four ids, 29 to 32 after the view's own 24 to 28,
    // so envelope 1 keeps its place at 33.
    EXPECT_EQ(view->GetEnvelope(1)->GetFirstParamID(), 33u);
    EXPECT_EQ(view->GetEnvelope(1)->GetInstanceIndex(), 1u);
    EXPECT_EQ(view->GetParamModule(26).Get(), view.Get());
    EXPECT_FALSE(view->GetParamModule(30)); // envelope 0 is missing: the null module
    EXPECT_EQ(view->GetParamModule(36).Get(), view->GetEnvelope(1).Get());
    EXPECT_FALSE(view->GetConstEnvelope(0));
    view->RefreshParamValues();
    EXPECT_EQ(top->m_reads, 4); // the one envelope's own ids; the view itself reads nothing
}
