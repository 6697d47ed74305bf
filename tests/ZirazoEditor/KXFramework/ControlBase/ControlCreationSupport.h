/*
 * Gives creation tests a control that records its own construction and set-up, short builders for
 * descriptors, and a fixture that ties them to a factory. A test nests the builders into a
 * descriptor tree, passes it to the fixture's Create, and compares the shared log with the
 * expected sequence. The log is one static list for all probe controls, so steps of parents and
 * children appear interleaved as they ran. The fixture empties it before each test; a test that
 * wants a later phase alone must clear it again.
 */
#pragma once
// Control classes for creation tests: each step a control runs is written into one shared log,
// and a control binds a direct notification that it sends itself while it initialises.

#include "DescriptorTestSupport.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Notification/Notification.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr WideChar NID_PROBE[] = u"NID_PROBE";

class ProbeControl : public LControl {
public:
    ProbeControl(LControl* parent, const WideString& name) : LControl(parent, name) { Log("construct"); }

    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override
    {
        Log("apply");
        return LControl::ApplyDescriptor(descriptor);
    }
    HRESULT CreateChildControls(const ConstRCPtr<LControlDescriptor>& descriptor) override
    {
        // Taken before the base class makes any children, so a test can tell whether the parent
        // had already sorted its list by this step. A control without a parent leaves the string
        // empty.
        if (GetParent()) {
            std::string order;
            for (uint32_t index = 0; index < GetParent()->GetChildCount(); ++index)
                order += Narrow(GetParent()->GetChildAt(index)->GetName()) + " ";
            siblingsAtChildren = order;
        }
        Log("children");
        return LControl::CreateChildControls(descriptor);
    }
    HRESULT Initialize() override
    {
        // The suffix would show up in the log if the initialised flag were set before this step
        // instead of after it.
        Log(IsInitialized() ? "initialize (flag set)" : "initialize");
        const HRESULT result = LControl::Initialize();
        // The table stores handlers as members of LControl, hence the cast. It holds good because
        // the handler is registered in the table of a ProbeControl, the class that defines it.
        GetHandlerTable()->RegisterDirectNotification(
            static_cast<LNotificationHandler<LControl>::Handler>(&ProbeControl::OnProbe), NID_PROBE);
        // Sent after the handler is bound, so if the count stays at 0 the cause is the unfinished
        // initialisation and not a missing handler.
        SendDirectNotification(RCPtr<LNotificationReceiver>(this), NID_PROBE, ConstRCPtr<LRefCountedObject>());
        return result;
    }
    void PostInitialize() override { Log("post"); }

    int OnProbe(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        ++probes;
        return 1;
    }

    static std::vector<std::string>& Steps()
    {
        static std::vector<std::string> steps;
        return steps;
    }

    int probes = 0;
    std::string siblingsAtChildren;

private:
    void Log(const char* step) { Steps().push_back(std::string(step) + " " + Narrow(GetName())); }
};

// Sets a new table made from the pairs alone; an id listed twice keeps its last value. The type
// text is "bool" for each entry, whatever the value.
inline RCPtr<LControlDescriptor> WithParams(RCPtr<LControlDescriptor> descriptor,
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> params)
{
    CreateParamEntries entries;
    for (const auto& [id, value] : params)
        entries[WideString(id)] = {WideString(value), WideString(u"bool")};
    descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    return descriptor;
}

// Needs a descriptor that already has a skin descriptor, since the sub-control list is stored
// there.
inline RCPtr<LControlDescriptor> WithChildren(RCPtr<LControlDescriptor> descriptor,
    std::initializer_list<RCPtr<LControlDescriptor>> children)
{
    RCPtrArray<LControlDescriptor> list;
    for (const RCPtr<LControlDescriptor>& child : children)
        list.Add(child);
    descriptor->GetSkinDescriptor()->SetSubControls(list);
    return descriptor;
}

inline RCPtr<LControlDescriptor> Probe(const char16_t* name, int32_t layoutOrder = 0)
{
    return Descriptor(u"Test.Probe", name, u"Test.Owner", u"Plain", layoutOrder);
}

// A framework application whose factory makes probe controls.
class CreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static log outlives the fixture, so steps from an earlier test would otherwise show
        // up in this one.
        ProbeControl::Steps().clear();
        app->GetControlFactory()->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
    }
    RCPtr<LControl> Create(const RCPtr<LControlDescriptor>& descriptor, const RCPtr<LControl>& parent = {})
    {
        return app->GetControlFactory()->CreateControl(descriptor, parent);
    }

    // Built with the fixture object, before SetUp runs, so the factory is there for the class
    // registration.
    RCPtr<TestApp> app{new TestApp()};
};

} // namespace KX::Testing
