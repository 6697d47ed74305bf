#pragma once
// The packs page's panels as the shipped descriptor makes them, under the shared test root, over
// a preset library and a pack library in the test's own documents folder (no factory pack), and
// recorders of what the panels send.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibrariesListPanel.h"
#include "Panel/UI/Librarian/LibraryBanksPanel.h"
#include "Panel/UI/Librarian/LibraryPackEditPanel.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "tests/ZirazoEditor/KXFramework/Controls/DialogTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace KX::Testing {

using PackEntry = LZirazoPackLibrary::Entry;

// The names of the packs list's NID_SELECTION_CHANGE payloads ("-" for none).
class PackSelectionRecorder : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const auto* entry = dynamic_cast<const PackEntry*>(notification->GetPayload().Get());
        names.push_back(entry ? Text8(entry->GetName()) : std::string("-"));
    }
    std::vector<std::string> Take() { return std::exchange(names, {}); }
    std::vector<std::string> names;
};

// Takes the send requests of the application center as the send-pack panel would.
class SendRequestTaker : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        if (const auto* request = dynamic_cast<const SendZirazoPackRequestPayload*>(notification->GetPayload().Get())) {
            packs.push_back(Text8(request->packName));
            request->handled = true;
            request->result = 0;
        }
    }
    std::vector<std::string> packs;
};

class LibraryPacksFixture : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv("XDG_DOCUMENTS_DIR"))
            m_previousDocuments = previous;
        setenv("XDG_DOCUMENTS_DIR", m_folder.Path().c_str(), 1);
        EditorPanelsFixture::SetUp();
        KXTest::TestEngineApplication::Instance();
        const std::string product = (m_folder.Path() / "Varn" / "Velmora").string();
        LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(zirazos);
        std::filesystem::create_directories(product);
        // Not an archive: the first start installs no factory pack.
        std::ofstream(product + "/FactoryLibrary.zip") << "not an archive";
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetPackLibrary(packs);
        Drain();
    }
    void TearDown() override
    {
        EditorPanelsFixture::TearDown();
        Drain();
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
        if (m_previousDocuments.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", m_previousDocuments.c_str(), 1);
    }

    // The packs page's sub-control of that name in the shipped descriptor.
    static ConstRCPtr<LControlDescriptor> PageChild(const char16_t* name)
    {
        const RCPtr<LSkinDescriptor> page = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(u"ZirazoEditor.LibrarianPanel.Libaries"), WideString(u"default")).Get());
        if (!page || !page->GetSubControls())
            return {};
        const int32_t index = page->FindSubControlIndex(WideString(name));
        return index < 0 ? ConstRCPtr<LControlDescriptor>() : ConstRCPtr<LControlDescriptor>(*page->GetSubControls()->GetAt(uint32_t(index)));
    }
    // Under the root, or under the given stand-in of the page.
    template <class T>
    RCPtr<T> MakePageChild(const char16_t* name, const RCPtr<LControl>& parent = {})
    {
        const ConstRCPtr<LControlDescriptor> descriptor = PageChild(name);
        if (!descriptor)
            return {};
        return RCPtr<T>(dynamic_cast<T*>(factory->CreateControl(descriptor, parent ? parent : RCPtr<LControl>(root.Get())).Get()));
    }
    RCPtr<LLibraryPackEditPanel> MakeEditor(double width = 970, double height = 640)
    {
        RCPtr<LLibraryPackEditPanel> editor = MakePageChild<LLibraryPackEditPanel>(u"libaryEditPanel");
        if (editor) {
            root->SetRect({0, 0, width, height});
            editor->SetRect({0, 0, width, height});
            SizeLooks(*root);
        }
        return editor;
    }

    // Delivers what the libraries posted.
    static void Drain() { LNotificationCenterManager::GetInstance()->ProcessAllQueues(false); }

    // 256 names, "<prefix><k>" for element k.
    static WideStringArray NumberedNames(const std::string& prefix)
    {
        WideStringArray names;
        for (uint32_t k = 0; k < kPackZirazoCount; ++k)
            names.Add(KXTest::Wide(prefix + std::to_string(k)));
        return names;
    }
    int32_t AddPack(const char* name, const char* author = "Ann", const std::string& prefix = "p")
    {
        return packs->AddPack(KXTest::Wide(name), KXTest::Wide(author), NumberedNames(prefix));
    }
    RCPtr<PackEntry> Pack(const char* name) const
    {
        const int32_t at = packs->FindEntryByName(KXTest::Wide(name));
        return at < 0 ? RCPtr<PackEntry>() : packs->GetAt(uint32_t(at));
    }
    // A preset library entry for a name, made on demand from a small preset file.
    RCPtr<LZirazoLibrary::Entry> Preset(const std::string& name)
    {
        if (zirazos->FindEntryByName(KXTest::Wide(name)) < 0) {
            const std::string source = m_folder / ("in/" + name + ".varnbrevandel");
            m_folder.WriteFile("in/" + name + ".varnbrevandel", "");
            EXPECT_EQ(KXTest::MakeManager()->WriteZirazoFile(KXTest::Wide(source), KXTest::MakePreset(name.c_str(), "Ann", "")), S_OK);
            EXPECT_GE(zirazos->ImportZirazoFile(KXTest::Wide(name), KXTest::Wide(source)), 0);
        }
        return zirazos->GetAt(uint32_t(zirazos->FindEntryByName(KXTest::Wide(name))));
    }
    // The browser's drag token carrying the presets of those names.
    RCPtr<LDropper> TokenOf(const std::vector<std::string>& names)
    {
        RCPtr<DraggedZirazoEntries> entries(new DraggedZirazoEntries());
        for (const std::string& name : names)
            entries->Add(Preset(name));
        // Dressed as the shipped descriptor dresses it, so that pictures show it.
        RCPtr<LDropper> token(dynamic_cast<LDropper*>(
            MakeSkinned(kDropperClassName, u"default", WideString(u"zirazoBrowserDropper"), {10, 10, 200, 30}).Get()));
        if (token)
            token->SetPayload(RCPtr<LRefCountedObject>(entries.Get()));
        return token;
    }

    KXTest::TempFolder m_folder;
    std::string m_previousDocuments;
    RCPtr<LZirazoLibrary> zirazos;
    RCPtr<LZirazoPackLibrary> packs;
};

} // namespace KX::Testing
