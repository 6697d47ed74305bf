// The sequencer page through the shared test root, over an engine that keeps its values in a
// table: the step editors' values both ways, the note names, the pages and their announcements,
// the note pool's entries, delete mode and removal, recording at the cursor, reset values.

#include "EditorPanelsTestSupport.h"
#include "SequencerPanelsTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "tests/support/TestEngineApplication.h"

#include <optional>

namespace KX::Testing {
namespace {

// Drives one sequencer page with control edits, received parameter values and posted
// notifications, then checks what it shows and what it sends. The fixture installs a table engine,
// builds the page, gives it its parameter ids and throws away the traffic this causes, so a test
// sees just its own. Changes leave by two routes. Step edits and note choices turn up as requests
// at the test root, while the pool's used flags and the moves after a removal go straight into the
// engine's table. Values come back when the page announces ids and the engine applies its table
// entries to the root.
constexpr uint32_t kPanelSequenceFirstID = 160;
// The pool follows the last step without a gap: 160 + 3 + 9 * 64 = 739.
constexpr uint32_t kPanelNotePoolFirstID = 739;

// Three parameters of the whole sequence (160 to 162) come first, then nine for each step. The
// step is counted over the whole sequence, not within the page: step 2, offset 5 is 160 + 3 + 18 +
// 5 = 186.
uint32_t StepId(uint32_t step, uint32_t offset) { return kPanelSequenceFirstID + 3 + 9 * step + offset; }
// Each pool entry has two neighbouring ids, its flag and then its note, so entry 3 has 745 and
// 746. The flag is inverted: 0 means the entry is in use, 1 that it is empty.
uint32_t FlagId(uint32_t entry) { return kPanelNotePoolFirstID + 2 * entry; }
uint32_t NoteId(uint32_t entry) { return kPanelNotePoolFirstID + 2 * entry + 1; }

// Holds one page bound to ids from 160 up, with the first page of steps shown, and offers helpers
// that stand in for the instrument, the screen keyboard and the arpeggiator.
class SequencerPanelsTest : public EditorPanelsFixture {
protected:
    // The engine is installed before the page is built, so anything the page asks of it from then
    // on meets the table. A failed assertion here ends the set-up early, which is why TearDown
    // checks the root.
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        engine = RCPtr<SequencerTableEngine>(new SequencerTableEngine());
        engine->root = root.Get();
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        sequence = MakeSection<LSequenceEditPanel>(u"sequencerEditorPanel");
        ASSERT_TRUE(sequence);
        // The tests loop over 16 editors and index four page buttons with fixed numbers, so other
        // counts have to stop the test here.
        ASSERT_EQ(sequence->GetStepEditorCount(), 16u);
        ASSERT_EQ(sequence->GetPageButtonCount(), 4u);
        sequence->SetVisible(true);
        // Registering checks the first page button while the page still has no ids; AddView then
        // assigns them, and that binds the editors to steps 0 to 15.
        sequence->RegisterNotifications();
        root->AddView(*sequence, kPanelSequenceFirstID);
        center = LFrameworkApp::GetApplicationNotificationCenter();
        // Fetching the requests also empties the list. Together with clearing the writes it lets
        // each test compare against exact lists that start from nothing.
        Requests();
        engine->writes.clear();
    }
    // Releases the views while the root still exists, and takes the table engine out of the shared
    // application object so that the next test doesn't start with this one's values.
    void TearDown() override
    {
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        EditorPanelsFixture::TearDown();
    }
    // A second page under a holder of its own (a parent keeps one child of a name), below the root.
    RCPtr<LSequenceEditPanel> MakeSecondPage()
    {
        // The second page needs the root above it, so that it could send if it had its ids. It
        // gets none here: that step is left to the tests, which look at the page before and after.
        const RCPtr<LControl> holder = factory->CreateControl(
            Described(u"Framework.Panel", u"holder", FixedLayout(0, 0, 1860, 400), TextLooks(0, 0)), RCPtr<LControl>(root.Get()));
        if (!holder)
            return {};
        // The control returned by CreateControl lives until the end of the whole expression, so
        // the new pointer takes its own reference in time. A control of another class gives an
        // empty pointer, which the callers assert on.
        return RCPtr<LSequenceEditPanel>(dynamic_cast<LSequenceEditPanel*>(
            factory->CreateControl(SectionDescriptor(u"sequencerEditorPanel"), holder).Get()));
    }
    RCPtr<LSequencerStepEditPanel> Editor(uint32_t e) { return sequence->GetStepEditor(e); }
    RCPtr<LSequencerNotePoolNotePanel> Entry(uint32_t i) { return sequence->GetNotePoolPanel()->GetEntry(i); }
    // Drains the application's notification center after posting, so the handlers have run by the
    // time this returns and a test can check the outcome on its next line.
    void Post(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, payload);
        center->PostNotification(notification);
        KXTest::TestRootControl::DrainApplicationCenter();
    }
    // Pages count from 0, so 2 selects steps 33 to 48 as the page labels them.
    void PostPage(unsigned int page)
    {
        const RCPtr<LHolder<unsigned int>> holder(new LHolder<unsigned int>());
        **holder = page;
        Post(NID_SEQ_PAGE_CHANGED, ConstRCPtr<LRefCountedObject>(holder));
    }
    // Takes a raw MIDI status byte: 0x90 is a note-on and 0x80 a note-off, both on the first
    // channel.
    void PlayInstrumentKey(uint8_t status, uint8_t note, uint8_t velocity = 100)
    {
        const RCPtr<VX21Payload<VX21MidiKeyPressNotificationData>> key(new VX21Payload<VX21MidiKeyPressNotificationData>());
        key->status = status;
        key->note = note;
        key->velocity = velocity;
        Post(VX21_KEY_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(key));
    }
    void PressScreenKey(uint8_t index, uint8_t pressed)
    {
        const RCPtr<VirtualMidiKeyPressPayload> press(new VirtualMidiKeyPressPayload());
        press->keyIndex = index;
        press->pressed = pressed;
        Post(NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(press));
    }
    // Entries 0 .. notes.size() - 1 hold the notes (nullopt: empty, note 0); the rest are empty.
    void FillPool(const std::vector<std::optional<int16_t>>& notes)
    {
        for (uint32_t i = 0; i < 16; ++i) {
            const bool used = i < notes.size() && notes[i].has_value();
            engine->values[FlagId(i)] = used ? 0 : 1;
            engine->values[NoteId(i)] = used ? *notes[i] : int16_t(100 + i);
        }
    }
    std::vector<int16_t> UsedNotes()
    {
        std::vector<int16_t> notes;
        for (uint32_t i = 0; i < 16; ++i)
            if (engine->values[FlagId(i)] == 0)
                notes.push_back(engine->values[NoteId(i)]);
        return notes;
    }

    // Also held by the application object between SetUp and TearDown; the tests change its values
    // and its connected state directly.
    RCPtr<SequencerTableEngine> engine;
    RCPtr<LSequenceEditPanel> sequence;
    RCPtr<LNotificationCenter> center;
};

// ------------------------------------------------------------ the step editor

TEST(NoteNameTest, NamesNotesWithTheOctaveOffset)
{
    // The octave is the note divided by 12 plus the offset, and the remainder picks the name: 61
    // is 5 * 12 + 1, so with -2 it is C#3, and 127 is 10 * 12 + 7, so G8.
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "C-2"}, {11, "B-2"}, {12, "C-1"}, {4, "E-2"}, {60, "C3"}, {61, "C#3"}, {70, "A#3"}, {127, "G8"}};
    for (const auto& [note, name] : cases) {
        WideString text;
        EXPECT_EQ(GetNoteName(text, note, -2), S_OK);
        EXPECT_EQ(Text8(text), name) << int(note);
    }
    // A note above 127 is refused and the caller's text stays as it was, which the old content
    // shows.
    WideString text(u"kept");
    EXPECT_EQ(GetNoteName(text, 128, -2), E_INVALIDARG);
    EXPECT_EQ(GetNoteName(text, 255, -2), E_INVALIDARG);
    EXPECT_EQ(Text8(text), "kept");
}

TEST_F(SequencerPanelsTest, StepEditsSendTheValuesTheInstrumentExpects)
{
    // The third editor is used, so that a wrong stride between steps would show in the ids: its
    // first id is 181.
    const RCPtr<LSequencerStepEditPanel> step = Editor(2);
    // One edit and the single request it has to cause.
    struct Case {
        const char* what;
        std::function<void()> edit;
        Request sent;
    };
    // The cases share one step and run in order: "rest off" releases the button that "rest on"
    // pressed. Rest is the inverted one, sending 0 when checked. The knob's 0 to 1 becomes -8191
    // to 8191, so 0.5 * 2 - 1 gives 0 at the centre.
    const Case cases[] = {
        {"rest on", [&] { step->GetRestButton()->SetChecked(true); }, Sent(StepId(2, 0), 0)},
        {"rest off", [&] { step->GetRestButton()->SetChecked(false); }, Sent(StepId(2, 0), 1)},
        {"tie", [&] { step->GetTieButton()->SetChecked(true); }, Sent(StepId(2, 1), 1)},
        {"gate probability", [&] { step->GetGateProbButton()->SetChecked(true); }, Sent(StepId(2, 2), 1)},
        {"note probability", [&] { step->GetNoteProbButton()->SetChecked(true); }, Sent(StepId(2, 3), 1)},
        {"mod mute", [&] { step->GetModMuteButton()->SetChecked(true); }, Sent(StepId(2, 4), 1)},
        {"note C#3", [&] { step->GetNoteComboBox()->SetSelectedIndex(61); }, Sent(StepId(2, 5), 61)},
        {"velocity 100", [&] { step->GetVelocityNumUpDown()->SetValue(100.0); }, Sent(StepId(2, 6), 100)},
        {"Glide", [&] { step->GetModDestinationComboBox()->SetSelectedIndex(30); }, Sent(StepId(2, 7), 30)},
        {"amount centre", [&] { step->GetModAmountKnob()->SetNormalizedValue(0.5); }, Sent(StepId(2, 8), 0)},
        {"amount left", [&] { step->GetModAmountKnob()->SetNormalizedValue(0.0); }, Sent(StepId(2, 8), -8191)},
        {"amount right", [&] { step->GetModAmountKnob()->SetNormalizedValue(1.0); }, Sent(StepId(2, 8), 8191)},
    };
    for (const Case& c : cases) {
        c.edit();
        // Compares the whole list, so an edit that sends twice, or also sends a neighbouring
        // parameter, fails as well.
        EXPECT_EQ(Requests(), std::vector<Request>{c.sent}) << c.what;
    }
}

TEST_F(SequencerPanelsTest, ReceivedStepValuesMoveTheControls)
{
    const RCPtr<LSequencerStepEditPanel> step = Editor(0);
    root->ApplyParamValue(StepId(0, 0), 0);
    EXPECT_TRUE(step->GetRestButton()->IsChecked()) << "0 is a rest";
    root->ApplyParamValue(StepId(0, 0), 1);
    EXPECT_FALSE(step->GetRestButton()->IsChecked());
    root->ApplyParamValue(StepId(0, 5), 61);
    EXPECT_EQ(step->GetNoteComboBox()->GetSelectedIndex(), 61);
    // Velocity shows as value / 127 and is limited at the top: 200 ends at 1.0, while 100 gives
    // about 0.787.
    root->ApplyParamValue(StepId(0, 6), 200);
    EXPECT_DOUBLE_EQ(step->GetVelocityNumUpDown()->GetNormalizedValue(), 1.0) << "200 shows 127";
    root->ApplyParamValue(StepId(0, 6), 100);
    EXPECT_NEAR(step->GetVelocityNumUpDown()->GetNormalizedValue() * 127.0, 100.0, 1e-9);
    root->ApplyParamValue(StepId(0, 7), 30);
    EXPECT_EQ(step->GetModDestinationComboBox()->GetSelectedIndex(), 30);
    // The knob is bipolar, so the value 0 belongs at its middle and not at its left end.
    root->ApplyParamValue(StepId(0, 8), 0);
    EXPECT_DOUBLE_EQ(step->GetModAmountKnob()->GetNormalizedValue(), 0.5);
    root->ApplyParamValue(StepId(0, 2), 1);
    EXPECT_TRUE(step->GetGateProbButton()->IsChecked());
    // Moving a control to a received value can raise a request of its own. Such a request must be
    // marked as dropped, or the page would answer the instrument with the value it has just been
    // given.
    for (const Request& request : Requests())
        EXPECT_TRUE(request.dropped) << "only echoes of the applied values: " << request.id;
}

TEST_F(SequencerPanelsTest, EditorsCarryTheirStepNumberAndStartOnE2)
{
    EXPECT_EQ(Text8(Editor(0)->GetRestButton()->GetText()), "Step 1");
    EXPECT_EQ(Text8(Editor(15)->GetRestButton()->GetText()), "Step 16");
    const RCPtr<LComboBox> notes = Editor(0)->GetNoteComboBox();
    EXPECT_EQ(notes->GetListBox()->GetItemCount(), 128);
    // Without any received note an editor stands on index 4, and since the list starts at note 0
    // the index is the note itself.
    EXPECT_EQ(notes->GetSelectedIndex(), 4);
    EXPECT_EQ(Text8(notes->GetListBox()->GetItemText(4)), "E-2");
    // The same 16 editors serve all 64 steps: on page 3, editor 15 is step 3 * 16 + 15 = 63
    // counted from 0, shown as "Step 64", with first id 730.
    sequence->GetPageButton(3)->SetChecked(true);
    EXPECT_EQ(Text8(Editor(15)->GetRestButton()->GetText()), "Step 64");
    EXPECT_EQ(Editor(15)->GetFirstParamID(), kPanelSequenceFirstID + 3 + 9 * 63);
}

// The names go in as one fill; the list ends as it would with one name added at a time.
TEST_F(SequencerPanelsTest, NoteNamesFillTheListAsOneNameAtATimeWould)
{
    const RCPtr<LComboBox> filled = Editor(0)->GetNoteComboBox();
    // The second combo gets a holder of its own, because a parent keeps one child of a name and
    // both combos come from the same descriptor.
    const RCPtr<LControl> holder = factory->CreateControl(
        Described(u"Framework.Panel", u"holder", FixedLayout(0, 0, 400, 400), TextLooks(0, 0)), RCPtr<LControl>(root.Get()));
    ASSERT_TRUE(holder);
    const RCPtr<LComboBox> stepwise(dynamic_cast<LComboBox*>(factory->CreateControl(filled->GetDescriptor(), holder).Get()));
    ASSERT_TRUE(stepwise);
    // A combo made from the descriptor alone has no items; the names come from the step editor, so
    // the loop below starts from an empty list.
    ASSERT_EQ(stepwise->GetListBox()->GetItemCount(), 0);
    WideString name;
    for (uint32_t note = 0; note <= 127; ++note) {
        GetNoteName(name, static_cast<uint8_t>(note), -2);
        stepwise->AddString(name);
    }
    const RCPtr<LListBox> a = filled->GetListBox(), b = stepwise->GetListBox();
    ASSERT_EQ(a->GetItemCount(), b->GetItemCount());
    for (int32_t i = 0; i < a->GetItemCount(); ++i)
        EXPECT_EQ(Text8(a->GetItemText(i)), Text8(b->GetItemText(i))) << i;
    // Adding many names at once still has to measure them: the list's width and size must match
    // those reached name by name, and the check against 0 rules out two lists that were both left
    // unmeasured.
    EXPECT_EQ(a->GetListWidth(), b->GetListWidth());
    EXPECT_GT(a->GetListWidth(), 0);
    EXPECT_EQ(a->GetSize().x, b->GetSize().x);
    EXPECT_EQ(a->GetSize().y, b->GetSize().y);

    // A combo whose shown text is a note name selects that name, as the one-by-one fill does.
    const RCPtr<LComboBox> named(dynamic_cast<LComboBox*>(factory->CreateControl(filled->GetDescriptor(), holder).Get()));
    ASSERT_TRUE(named);
    // The text is set while the list is still empty, so the fill itself has to find the matching
    // item: C3 is note 60 and thus index 60.
    named->SetText(WideString(u"C3"));
    FillNoteNames(*named);
    EXPECT_EQ(named->GetSelectedIndex(), 60);
    // A list that already has items keeps them and takes the names after them.
    FillNoteNames(*named);
    // The second fill appends 128 more names, so C3 now stands at 60 and at 188; the selection
    // stays on the first.
    EXPECT_EQ(named->GetListBox()->GetItemCount(), 256);
    EXPECT_EQ(named->GetSelectedIndex(), 60);
}

TEST_F(SequencerPanelsTest, APanelGivenItsIdsWithNoPageCheckedShowsTheFirstPage)
{
    const RCPtr<LSequenceEditPanel> nested = MakeSecondPage();
    ASSERT_TRUE(nested);
    // -1 stands for no page: this panel has neither been registered nor been given ids yet.
    EXPECT_EQ(nested->GetShownPage(), -1);
    nested->SetFirstParamID(root.Get(), kPanelSequenceFirstID, 0); // as the view tree assigns the ids
    EXPECT_EQ(nested->GetShownPage(), 0);
    EXPECT_TRUE(nested->GetStepEditor(0)->IsBound());
    EXPECT_EQ(nested->GetStepEditor(15)->GetFirstParamID(), StepId(15, 0));
}

TEST_F(SequencerPanelsTest, AnEditorNotYetBoundSendsNothing)
{
    const RCPtr<LSequenceEditPanel> loose = MakeSecondPage();
    ASSERT_TRUE(loose);
    // Makes sure the silence checked below comes from the missing ids and not from a root that
    // can't be found.
    ASSERT_EQ(FindRootModule(*loose), static_cast<IRootModule*>(root.Get())) << "the root is there to send to";
    loose->RegisterNotifications(); // page 0 checked before the panel has its ids
    EXPECT_FALSE(loose->GetStepEditor(0)->IsBound());
    // Both edits change the control, but an unbound editor has no valid parameter id to send them
    // under.
    loose->GetStepEditor(0)->GetRestButton()->SetChecked(true);
    loose->GetStepEditor(0)->GetNoteComboBox()->SetSelectedIndex(9);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SequencerPanelsTest, AStepsResetValueIsItsOwnAmountField)
{
    // The record stores a step's amount as -1 to 1 and the knob's reset value runs from 0 to 1, so
    // it is (amount + 1) / 2. Field 1 belongs to step 0.
    const RCPtr<LSequencerStepEditPanel> step = Editor(0);
    PatchSequenceRecord record;
    record.values[1] = -1.0f;
    step->SetKnobResetValues(record);
    EXPECT_DOUBLE_EQ(step->GetModAmountKnob()->GetResetValue(), 0.0);
    record.values[1] = 1.0f;
    step->SetKnobResetValues(record);
    EXPECT_DOUBLE_EQ(step->GetModAmountKnob()->GetResetValue(), 1.0);
    // A record of another kind is ignored and the earlier reset value stays.
    step->SetKnobResetValues(PatchMainRecord{});
    EXPECT_DOUBLE_EQ(step->GetModAmountKnob()->GetResetValue(), 1.0) << "the main record holds no step";
}

TEST_F(SequencerPanelsTest, MissingStepChildrenNameTheirLine)
{
    // The order matters: it is the order in which the step panel looks its children up, and the
    // expected line is worked out from the position in this list.
    const std::vector<std::pair<const char16_t*, const char16_t*>> children = {
        {u"Framework.Button", u"stepRestButton"}, {u"Framework.Button", u"tieButton"},
        {u"Framework.Button", u"modMuteButton"}, {u"Framework.Button", u"gateProbButton"},
        {u"Framework.Button", u"noteProbButton"}, {u"Framework.ComboBox", u"noteComboBox"},
        {u"Framework.NumericUpDown", u"velocityNumUpDown"}, {u"Framework.ComboBox", u"modDestinationComboBox"},
        {u"ZirazoEditor.EditorKnob", u"modAmountKnob"}};
    for (uint32_t i = 0; i < children.size(); ++i) {
        // Builds a step panel with all children but one, so the first lookup to fail is the one
        // for that child.
        const auto descriptor = DescribedViewWithout(LSequencerStepEditPanel::kSkinClassName, WideString(u"lonely"),
                                                     children, children[i].second);
        try {
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get()));
            ADD_FAILURE() << "no error without " << Text8(WideString(children[i].second));
        } catch (const ExceptionBase& error) {
            const std::string text = error.What();
            EXPECT_NE(text.find("Runtime Error : Null Pointer : Child Control Not Found : KX::LSequencerStepEditPanel::Initialize"),
                      std::string::npos) << text;
            EXPECT_NE(text.find("Line " + std::to_string(39 + i)), std::string::npos) << text;
        }
    }
}

TEST_F(SequencerPanelsTest, MissingPoolAndPageChildrenNameTheirLine)
{
    // What to build, which child to leave out, and the function and line the error must name.
    struct Case {
        const char16_t* viewClass;
        std::vector<std::pair<const char16_t*, const char16_t*>> children;
        const char16_t* left;
        const char* function;
        int line;
    };
    const std::vector<std::pair<const char16_t*, const char16_t*>> entry = {
        {u"Framework.ComboBox", u"noteComboBox"}, {u"Framework.Button", u"removeButton"}};
    // Also in lookup order: the expected line is 41 plus the position, for example 43 for
    // noteProbKnob at position 2.
    const std::vector<std::pair<const char16_t*, const char16_t*>> page = {
        {u"Framework.NumericUpDown", u"numStepsNumUpDown"}, {u"ZirazoEditor.EditorKnob", u"gateProbabilityKnob"},
        {u"ZirazoEditor.EditorKnob", u"noteProbKnob"}, {u"Framework.Panel", u"stepsButtons"},
        {u"Framework.Panel", u"stepsPanel"}, {u"Framework.Panel", u"notePoolPanel"}};
    // An empty name matches none of the listed children. The pool case fails because its list is
    // empty; the last page case has every name, but its notePoolPanel is of the wrong class, which
    // is reported just like a missing child.
    const Case cases[] = {
        {LSequencerNotePoolNotePanel::kSkinClassName, entry, u"noteComboBox", "KX::LSequencerNotePoolNotePanel::Initialize", 38},
        {LSequencerNotePoolNotePanel::kSkinClassName, entry, u"removeButton", "KX::LSequencerNotePoolNotePanel::Initialize", 39},
        {LSequencerNotePoolPanel::kSkinClassName, {}, u"", "KX::LSequencerNotePoolPanel::Initialize", 43},
        {LSequenceEditPanel::kSkinClassName, page, u"numStepsNumUpDown", "KX::LSequenceEditPanel::Initialize", 41},
        {LSequenceEditPanel::kSkinClassName, page, u"noteProbKnob", "KX::LSequenceEditPanel::Initialize", 43},
        {LSequenceEditPanel::kSkinClassName, page, u"stepsPanel", "KX::LSequenceEditPanel::Initialize", 45},
        {LSequenceEditPanel::kSkinClassName, page, u"", "KX::LSequenceEditPanel::Initialize", 46}, // a plain panel
    };
    for (const Case& c : cases) {
        const auto descriptor = DescribedViewWithout(c.viewClass, WideString(u"lonely"), c.children, c.left);
        try {
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get()));
            ADD_FAILURE() << "no error in " << c.function << " line " << c.line;
        } catch (const ExceptionBase& error) {
            const std::string text = error.What();
            EXPECT_NE(text.find(std::string("Child Control Not Found : ") + c.function), std::string::npos) << text;
            EXPECT_NE(text.find("Line " + std::to_string(c.line)), std::string::npos) << text;
        }
    }
}

// ------------------------------------------------------------ pages

TEST_F(SequencerPanelsTest, ThePageFromTheArpeggiatorRebindsTheEditorsAndAnnouncesTheirValues)
{
    // Binding the first page during set-up announced its ids already, so they are cleared to leave
    // those of page 2 alone.
    engine->announcedIds.clear();
    PostPage(2);
    EXPECT_TRUE(sequence->GetPageButton(2)->IsChecked());
    EXPECT_FALSE(sequence->GetPageButton(0)->IsChecked());
    for (uint32_t e = 0; e < 16; ++e) {
        // Editor e shows step 32 + e, so editor 0 starts at 160 + 3 + 288 = 451.
        EXPECT_EQ(Editor(e)->GetFirstParamID(), kPanelSequenceFirstID + 3 + 9 * (32 + e)) << e;
        EXPECT_EQ(Editor(e)->GetInstanceIndex(), 32 + e);
    }
    EXPECT_EQ(Text8(Editor(0)->GetRestButton()->GetText()), "Step 33");
    // 16 editors with nine parameters each make 144 ids, running in order from 451 to 594.
    EXPECT_EQ(engine->announcedIds.size(), 144u);
    EXPECT_EQ(engine->announcedIds.front(), StepId(32, 0));
    EXPECT_EQ(engine->announcedIds.back(), StepId(47, 8));

    const int before = engine->announcements;
    // Pages run from 0 to 3. A number beyond them must leave the checked button alone and announce
    // nothing.
    PostPage(4);
    EXPECT_TRUE(sequence->GetPageButton(2)->IsChecked()) << "page 4 is none";
    EXPECT_EQ(engine->announcements, before);
}

TEST_F(SequencerPanelsTest, AStepOffThePageShowsOnceItsPageIsSelected)
{
    // Step 19 belongs to page 1, so no editor is bound to this id and the received value moves no
    // control.
    root->ApplyParamValue(StepId(19, 5), 72);
    // The engine's table has to hold the note as well: selecting the page announces its ids, and
    // the engine answers from the table. Editor 3 then shows it, since 19 = 16 + 3.
    engine->values[StepId(19, 5)] = 72;
    for (uint32_t e = 0; e < 16; ++e)
        EXPECT_EQ(Editor(e)->GetNoteComboBox()->GetSelectedIndex(), 4) << "page 0 shows no step 19";
    sequence->GetPageButton(1)->SetChecked(true);
    EXPECT_EQ(Editor(3)->GetNoteComboBox()->GetSelectedIndex(), 72);
}

TEST_F(SequencerPanelsTest, APageButtonSwitchedOffRebindsNothing)
{
    const int before = engine->announcements;
    // Switching the checked button off leaves no page button checked, yet the editors keep their
    // steps. Registering again checks the first page once more.
    sequence->GetPageButton(0)->SetNormalizedValue(0.0);
    EXPECT_EQ(engine->announcements, before);
    EXPECT_EQ(Editor(0)->GetFirstParamID(), StepId(0, 0));
    sequence->RegisterNotifications();
    EXPECT_TRUE(sequence->GetPageButton(0)->IsChecked());
}

TEST_F(SequencerPanelsTest, SequenceParametersBothWays)
{
    root->ApplyParamValue(kPanelSequenceFirstID, 16);
    // The step count runs from 1 to 64 over a range of 63, so 16 shows at 15 / 63.
    EXPECT_NEAR(sequence->GetNumStepsNumUpDown()->GetNormalizedValue() * 63.0 + 1.0, 16.0, 1e-9);
    // Throws away whatever applying the value above has raised, so the next comparison sees just
    // the edit.
    Requests();
    sequence->GetNumStepsNumUpDown()->SetValue(17.0);
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(kPanelSequenceFirstID, 17)});
    sequence->GetGateProbabilityKnob()->SetNormalizedValue(0.5);
    sequence->GetNoteProbKnob()->SetNormalizedValue(1.0);
    // The probabilities span 0 to 8191 and the fraction is cut off: 0.5 * 8191 = 4095.5 is sent as
    // 4095.
    EXPECT_EQ(Requests(), (std::vector<Request>{Sent(161, 4095), Sent(162, 8191)}));
    root->ApplyParamValue(162, 4096);
    EXPECT_NEAR(sequence->GetNoteProbKnob()->GetNormalizedValue(), 4096.0 / 8191.0, 1e-9);
}

TEST_F(SequencerPanelsTest, ListAccessesStayInsideTheLists)
{
    // GetStep counts through the whole sequence, 0 to 63, unlike GetStepEditor, which counts the
    // 16 editors on show. An index past the end gives an empty pointer.
    EXPECT_TRUE(sequence->GetStep(63));
    EXPECT_FALSE(sequence->GetStep(64));
    EXPECT_TRUE(sequence->GetNotePool(15));
    EXPECT_FALSE(sequence->GetNotePool(16));
    EXPECT_EQ(sequence->GetStep(5)->GetFirstParamID(), StepId(5, 0));
    EXPECT_EQ(sequence->GetNotePool(3)->GetFirstParamID(), FlagId(3));
}

TEST_F(SequencerPanelsTest, PatchRecordGivesTheResetValues)
{
    PatchSequenceRecord record;
    // Fields 81 and 82 are the gate and note probability, taken as they are; the amounts start at
    // field 1 and go from -1 to 1. Editor 4 gets -0.5, which becomes a reset value of 0.25, that
    // is 4 / 16.
    record.values[81] = 0.25f;
    record.values[82] = 0.75f;
    for (uint32_t e = 0; e < 16; ++e)
        record.values[1 + e] = -1.0f + e / 8.0f;
    EXPECT_EQ(sequence->UpdateFromPatchRecord(record), S_OK);
    EXPECT_DOUBLE_EQ(sequence->GetGateProbabilityKnob()->GetResetValue(), 0.25);
    EXPECT_DOUBLE_EQ(sequence->GetNoteProbKnob()->GetResetValue(), 0.75);
    for (uint32_t e = 0; e < 16; ++e)
        EXPECT_NEAR(Editor(e)->GetModAmountKnob()->GetResetValue(), e / 16.0, 1e-6) << e;
    // A value outside 0 to 1 is skipped rather than limited, so the knob keeps 0.25 and does not
    // go to 1.0.
    record.values[81] = 1.5f;
    sequence->UpdateFromPatchRecord(record);
    EXPECT_DOUBLE_EQ(sequence->GetGateProbabilityKnob()->GetResetValue(), 0.25) << "1.5 is out of range";
}

// ------------------------------------------------------------ the note pool

TEST_F(SequencerPanelsTest, EntriesFollowTheirFlagAndNote)
{
    // Flag 1 hides the whole entry and flag 0 shows it again; choosing a note in the entry sends
    // the note parameter alone.
    root->ApplyParamValue(FlagId(4), 1);
    EXPECT_FALSE(Entry(4)->GetLayout()->visible);
    root->ApplyParamValue(FlagId(4), 0);
    EXPECT_TRUE(Entry(4)->GetLayout()->visible);
    root->ApplyParamValue(NoteId(4), 60);
    EXPECT_EQ(Text8(Entry(4)->GetNoteComboBox()->GetListBox()->GetItemText(Entry(4)->GetNoteComboBox()->GetSelectedIndex())), "C3");
    Requests();
    Entry(4)->GetNoteComboBox()->SetSelectedIndex(61);
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(NoteId(4), 61)});
}

TEST_F(SequencerPanelsTest, SetEntryInUseWritesTheFlagThroughTheEngine)
{
    // The index is checked before anything is written, so the refused call leaves no trace in the
    // engine.
    EXPECT_EQ(sequence->GetNotePoolPanel()->SetEntryInUse(16), E_INVALIDARG);
    EXPECT_TRUE(engine->writes.empty());
    EXPECT_EQ(sequence->GetNotePoolPanel()->SetEntryInUse(3), S_OK);
    EXPECT_EQ(engine->writes, (std::vector<std::pair<uint32_t, int16_t>>{{FlagId(3), 0}}));
    // The engine's refusal is passed on to the caller, which recording depends on to keep its
    // cursor in place.
    engine->connected = false;
    EXPECT_EQ(sequence->GetNotePoolPanel()->SetEntryInUse(3), E_FAIL);
}

TEST_F(SequencerPanelsTest, RemovingAnEntryMovesTheLaterEntriesDown)
{
    using Pool = std::vector<std::optional<int16_t>>;
    // A pool before and after one removal, with empty entries written out where they stand between
    // notes.
    struct Case {
        const char* what;
        Pool pool;
        uint32_t removed;
        Pool after; // the first entries afterwards (nullopt: empty); the rest are empty
    };
    Pool full;
    for (int16_t n = 0; n < 16; ++n)
        full.push_back(int16_t(40 + n));
    Pool fullButLast(full.begin(), full.end() - 1);
    Pool fullButFirst(full.begin() + 1, full.end());
    // Everything behind the removed entry moves down by one, gaps included, and the last entry
    // becomes empty. In "before a gap", entry 1 goes, 64 moves from 2 to 1, the gap from 3 to 2
    // and 67 from 4 to 3. The full pools cover the end, where no entry follows to move down.
    const Case cases[] = {
        {"the middle of five", {60, 62, 64, 65, 67}, 2, {60, 62, 65, 67}},
        {"the first of three", {60, 62, 64}, 0, {62, 64}},
        {"the last of three", {60, 62, 64}, 2, {60, 62}},
        {"the only note", {60}, 0, {}},
        {"the first of a full pool", full, 0, fullButFirst},
        {"the last of a full pool", full, 15, fullButLast},
        {"before a gap", {60, 62, 64, std::nullopt, 67}, 1, {60, 64, std::nullopt, 67}},
        {"right before a gap", {60, 62, std::nullopt, 67}, 1, {60, std::nullopt, 67}},
        {"right after a gap", {60, std::nullopt, 64, 67}, 2, {60, std::nullopt, 67}},
        {"the first, a gap further on", {60, 62, std::nullopt, 65}, 0, {62, std::nullopt, 65}},
    };
    for (const Case& c : cases) {
        FillPool(c.pool);
        // Clicks the entry's own remove button, so the path from the entry up to the pool is
        // tested too.
        Entry(c.removed)->GetRemoveButton()->OnLeftClick(Click(0));
        Pool after;
        for (uint32_t i = 0; i < 16; ++i)
            after.push_back(engine->values[FlagId(i)] == 0 ? std::optional<int16_t>(engine->values[NoteId(i)])
                                                           : std::nullopt);
        // Cuts the empty entries off the end, since the expected pools stop at their last note;
        // gaps between notes remain and are compared.
        while (!after.empty() && !after.back())
            after.pop_back();
        EXPECT_EQ(after, c.after) << c.what;
        // FillPool tells no control about its values, so this also checks that a removal brings
        // the visibility of all 16 entries into line with the table.
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(Entry(i)->GetLayout()->visible, engine->values[FlagId(i)] == 0) << c.what << ", entry " << i;
    }
}

TEST_F(SequencerPanelsTest, DeleteModeShowsRemoveButtonsNamedAfterTheirNotes)
{
    // The pool is filled behind the page's back, so the names and the hidden entries below come
    // from the table when delete mode is switched on.
    FillPool({60, 62});
    sequence->GetNotePoolDelButton()->SetChecked(true);
    EXPECT_TRUE(Entry(0)->GetRemoveButton()->GetLayout()->visible);
    EXPECT_FALSE(Entry(0)->GetNoteComboBox()->GetLayout()->visible);
    EXPECT_EQ(Text8(Entry(0)->GetRemoveButton()->GetText()), "C3");
    EXPECT_EQ(Text8(Entry(1)->GetRemoveButton()->GetText()), "D3");
    EXPECT_FALSE(Entry(2)->GetLayout()->visible) << "empty entries are hidden";
    sequence->GetNotePoolDelButton()->SetChecked(false);
    EXPECT_FALSE(Entry(0)->GetRemoveButton()->GetLayout()->visible);
    EXPECT_TRUE(Entry(0)->GetNoteComboBox()->GetLayout()->visible);
}

// ------------------------------------------------------------ recording

TEST_F(SequencerPanelsTest, NotesOnTheInstrumentAreRecordedAtTheCursor)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    PlayInstrumentKey(0x90, 60);
    PlayInstrumentKey(0x80, 61); // note-offs record nothing
    PlayInstrumentKey(0x90, 60, 0); // nor does a note-on of velocity 0, MIDI's usual note-off
    PlayInstrumentKey(0x90, 60); // the same note twice: two entries
    // Each recorded note sets its entry's flag through the engine and sends the note as a request,
    // so both lists have to be checked to see a complete recording.
    EXPECT_EQ(engine->writes, (std::vector<std::pair<uint32_t, int16_t>>{{FlagId(0), 0}, {FlagId(1), 0}}));
    EXPECT_EQ(Requests(), (std::vector<Request>{Sent(NoteId(0), 60), Sent(NoteId(1), 60)}));
    EXPECT_EQ(sequence->GetRecordCursor(), 2u);

    sequence->GetNotePoolRecButton()->SetChecked(false);
    sequence->GetNotePoolRecButton()->SetChecked(true);
    EXPECT_EQ(sequence->GetRecordCursor(), 0u) << "each recording starts at the first entry";
    // Record is still switched on here; being hidden is what keeps the page from taking the note.
    sequence->SetVisible(false);
    PlayInstrumentKey(0x90, 64);
    EXPECT_TRUE(Requests().empty()) << "the hidden page records nothing";
}

TEST_F(SequencerPanelsTest, ScreenKeysAreRecordedWithTheKeyboardOctave)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    // The octave set in the engine, the key pressed, and the note expected, or none where it would
    // lie above 127.
    struct Case {
        int16_t octave;
        uint8_t key;
        std::optional<int16_t> recorded;
    };
    // The lowest screen key is note 29 at octave 0, so the note is 29 + 12 * octave + key: octave
    // 2 and key 7 give 60, octave -1 and key 0 give 17. Key 120 would be 149, which is no MIDI
    // note.
    const Case cases[] = {{0, 0, 29}, {2, 7, 60}, {-1, 0, 17}, {0, 120, std::nullopt}};
    for (const Case& c : cases) {
        engine->values[156] = c.octave;
        PressScreenKey(c.key, 1);
        // The release must add nothing: the comparison below allows one request for the pair.
        PressScreenKey(c.key, 0);
        const std::vector<Request> requests = Requests();
        // The cursor has already moved on, so the entry just recorded is the one before it. With
        // three recorded notes it can't have wrapped to 0, where subtracting one would go wrong.
        if (c.recorded)
            EXPECT_EQ(requests, std::vector<Request>{Sent(NoteId(sequence->GetRecordCursor() - 1), *c.recorded)});
        else
            EXPECT_TRUE(requests.empty()) << "note " << 29 + c.key;
    }
}

TEST_F(SequencerPanelsTest, SeventeenNotesWrapTheCursorAndAFailedWriteKeepsIt)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    // Notes 40 to 56 go into entries 0 to 15 and then 0 again, which leaves the cursor at 1.
    for (uint8_t n = 0; n < 17; ++n)
        EXPECT_EQ(sequence->RecordNotePoolNote(uint8_t(40 + n)), S_OK);
    const std::vector<Request> requests = Requests();
    ASSERT_EQ(requests.size(), 17u);
    EXPECT_EQ(requests.back(), Sent(NoteId(0), 56)) << "the 17th note overwrites entry 0";
    EXPECT_EQ(sequence->GetRecordCursor(), 1u);
    EXPECT_EQ(sequence->RecordNotePoolNote(128), E_INVALIDARG);
    // With the engine refusing the flag, the recording has to stop there: the cursor stays and no
    // note is sent for an entry that was not marked as used.
    engine->connected = false;
    EXPECT_EQ(sequence->RecordNotePoolNote(60), E_FAIL);
    EXPECT_EQ(sequence->GetRecordCursor(), 1u);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SequencerPanelsTest, DeleteSwitchesRecordOffButNotTheOtherWay)
{
    sequence->GetNotePoolRecButton()->SetChecked(true);
    // Delete is switched on second, so it has to release the record button itself; switching
    // record on afterwards leaves delete pressed, and both are on at once.
    sequence->GetNotePoolDelButton()->SetChecked(true);
    EXPECT_FALSE(sequence->GetNotePoolRecButton()->IsChecked());
    sequence->GetNotePoolRecButton()->SetChecked(true);
    EXPECT_TRUE(sequence->GetNotePoolDelButton()->IsChecked());
}

} // namespace
} // namespace KX::Testing
