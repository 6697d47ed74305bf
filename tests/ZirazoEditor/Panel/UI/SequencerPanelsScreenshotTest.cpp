// Pictures of the sequencer page as the shipped descriptor and art make them, written to
// build/screenshots/edit-3/:
//   sequencer-page.png    page 3 (steps 33 to 48) with received step values and a recorded pool;
//   note-pool-delete.png  the same pool in delete mode, each note a remove button.

#include "EditorPanelsTestSupport.h"

#include "PanelsScreenshotSupport.h"
#include "SequencerPanelsTestSupport.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "tests/support/TestEngineApplication.h"

namespace KX::Testing {
namespace {

constexpr uint32_t kShotSequenceFirstID = 160;

class SequencerPanelsScreenshot : public PanelsScreenshot<EditorPanelsFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        engine = RCPtr<SequencerTableEngine>(new SequencerTableEngine());
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        sequence = MakeSection<LSequenceEditPanel>(u"sequencerEditorPanel");
        ASSERT_TRUE(sequence);
        sequence->SetVisible(true);
        sequence->RegisterNotifications();
        root->AddView(*sequence, kShotSequenceFirstID);
        Place(*sequence, 10, 10);
        PostPage(2);
        ReceiveSteps();
        RecordPool();
    }
    void TearDown() override
    {
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        PanelsScreenshot::TearDown();
    }
    void PostPage(uint32_t page) { sequence->GetPageButton(page)->SetChecked(true); }
    // Steps 33 to 48: a rising line of notes, every fourth a rest, ties and flags here and there.
    void ReceiveSteps()
    {
        root->ApplyParamValue(kShotSequenceFirstID, 48);
        root->ApplyParamValue(161, 6000);
        root->ApplyParamValue(162, 2500);
        for (uint32_t e = 0; e < 16; ++e) {
            const uint32_t first = kShotSequenceFirstID + 3 + 9 * (32 + e);
            root->ApplyParamValue(first + 0, e % 4 == 3 ? 0 : 1);
            root->ApplyParamValue(first + 1, e % 5 == 1);
            root->ApplyParamValue(first + 2, e % 3 == 0);
            root->ApplyParamValue(first + 3, e % 6 == 2);
            root->ApplyParamValue(first + 4, e == 7);
            root->ApplyParamValue(first + 5, int16_t(48 + 2 * e));
            root->ApplyParamValue(first + 6, int16_t(60 + 4 * e));
            root->ApplyParamValue(first + 7, int16_t(e % 8 == 0 ? 12 : e % 8));
            root->ApplyParamValue(first + 8, int16_t(-8191 + 1092 * e));
        }
    }
    // Six notes recorded as the panel records them, then shown as the engine announces them.
    void RecordPool()
    {
        for (uint32_t i = 0; i < 16; ++i)
            engine->values[739 + 2 * i] = 1;
        sequence->GetNotePoolRecButton()->SetChecked(true);
        for (const uint8_t note : {60, 63, 67, 70, 72, 75})
            ASSERT_EQ(sequence->RecordNotePoolNote(note), S_OK);
        for (const Request& request : root->TakeRequests())
            engine->values[request.id] = request.value;
        for (uint32_t i = 0; i < 16; ++i) {
            root->ApplyParamValue(739 + 2 * i, engine->values[739 + 2 * i]);
            if (engine->values.count(740 + 2 * i))
                root->ApplyParamValue(740 + 2 * i, engine->values[740 + 2 * i]);
        }
    }

    RCPtr<SequencerTableEngine> engine;
    RCPtr<LSequenceEditPanel> sequence;
};

TEST_F(SequencerPanelsScreenshot, ThirdPageWithARecordedPool)
{
    EXPECT_TRUE(sequence->GetPageButton(2)->IsChecked());
    EXPECT_EQ(Text8(sequence->GetStepEditor(0)->GetRestButton()->GetText()), "Step 33");
    EXPECT_TRUE(sequence->GetNotePoolPanel()->GetEntry(5)->GetLayout()->visible);
    EXPECT_FALSE(sequence->GetNotePoolPanel()->GetEntry(6)->GetLayout()->visible);
    Shoot("edit-3", "sequencer-page", 1868, 400);
}

TEST_F(SequencerPanelsScreenshot, NotePoolInDeleteMode)
{
    sequence->GetNotePoolDelButton()->SetChecked(true);
    EXPECT_FALSE(sequence->GetNotePoolRecButton()->IsChecked());
    EXPECT_EQ(Text8(sequence->GetNotePoolPanel()->GetEntry(0)->GetRemoveButton()->GetText()), "C3");
    Shoot("edit-3", "note-pool-delete", 1868, 400);
}

} // namespace
} // namespace KX::Testing
