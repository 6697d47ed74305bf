/*
 * Writes C++ source text from the registry of control classes and the loaded skins.
 * WriteControlClassRegistrations writes the function that registers the classes;
 * WriteSkeletonSources writes a source and a header for each suitable class that a skin uses, then
 * a header that includes the application's own classes. For a skeleton, UsesOf collects the
 * class's descriptors, ChildrenOf turns the first of them into child records, small builders make
 * a block of text from these, and ReplaceAll puts the blocks in place of the template's tokens.
 * Both files of a class are built from the same descriptors, so their members and handlers agree.
 */
#include "KXFramework/SkinEditor/SourceGeneration.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/SkinSourceFiles.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cctype>
#include <set>

namespace KX::SkinUtils {

namespace {
const WideString kSeparator(u"/");
// Has to equal the template's line to the character, with its line break, as WriteSkeletonHeader
// removes it by an exact search.
const std::string kBaseIncludeLine = "#include \"$BaseNameNoL$.h\"\n";
// Shared by the declarations and the method bodies, so the two signatures cannot drift apart.
const char* const kHandlerParameters =
    "(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & notificationRCPtr)";

// One child control in the forms the generated text needs: name is the control's own name, used to
// look it up at run time, and identifier is the form that can stand inside a C++ name.
struct Child {
    std::string identifier;
    std::string name;
    std::string implementingClass;
};

// The children of the class: the sub-controls of its first collected descriptor.
std::vector<Child> ChildrenOf(const ControlDescriptorList& descriptors, const ControlClassRegistry& registry)
{
    std::vector<Child> children;
    if (descriptors.GetCount() == 0 || !(*descriptors.GetAt(0))->GetSkinDescriptor())
        return children;
    const RCPtr<SubControlList>& subControls = (*descriptors.GetAt(0))->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; subControls && index < subControls->GetCount(); ++index) {
        const LControlDescriptor& descriptor = **subControls->GetAt(index);
        Child child;
        child.name = ToUtf8(descriptor.GetControlName());
        child.identifier = MakeIdentifier(child.name);
        // A capital fits the names built around it: "gain" becomes "Gain", then mGainRCPtr and
        // OnGainNotification. The cast to unsigned char is needed because toupper is undefined for
        // negative values. The line relies on an identifier of at least one character.
        child.identifier[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(child.identifier[0])));
        ControlClassInfo info;
        GetControlClassInfo(descriptor.GetClassName(), registry, info);
        child.implementingClass = info.implementingClass;
        children.push_back(child);
    }
    return children;
}

std::string Member(const Child& child) { return "m" + child.identifier + "RCPtr"; }
std::string Handler(const Child& child) { return "On" + child.identifier + "Notification"; }

std::string Declarations(const std::vector<Child>& children)
{
    std::string text;
    // Writing the word class inside the pointer type declares the child's class on the spot, so
    // the generated header needs no include for it.
    for (const Child& child : children)
        text += "\tRCPtr<class " + child.implementingClass + ">\t\t\t\tm" + child.identifier + "RCPtr;\n";
    return text;
}

std::string NotificationDeclarations(const std::vector<Child>& children)
{
    std::string text;
    for (const Child& child : children)
        text += "\tNHRESULT " + Handler(child) + kHandlerParameters + ";\n";
    return text;
}

std::string Definitions(const std::vector<Child>& children)
{
    std::string text;
    // The lookup uses the control's original name, while the member uses the identifier. Dropping
    // the first letter of the class gives the pointer type: LKnob becomes KnobRCPtr.
    for (const Child& child : children)
        text += "\t\tTHROW_IF_NULL(" + Member(child) + " = " + child.implementingClass.substr(1)
            + "RCPtr::Downcast(GetChild(_T(\"" + child.name + "\"))), \"Child Control Not Found\");\n";
    return text;
}

std::string Registrations(const std::vector<Child>& children, const std::string& implementingClass)
{
    std::string text;
    // Emits the handler and member names that Handler and Member also give the other builders, so
    // a change to either naming reaches declaration, lookup and registration together.
    for (const Child& child : children)
        text += "\t\tVERIFY_SUCCEEDED(mNotificationHandlerRCPtr->RegisterForNotification(&" + implementingClass
            + "::" + Handler(child) + ", " + Member(child) + ", NID_VALUE_CHANGE)); \n";
    return text;
}

std::string Methods(const std::vector<Child>& children, const std::string& implementingClass)
{
    std::string text;
    // Each generated body only forwards to the base, so a new skeleton handles nothing until
    // someone fills it in.
    for (const Child& child : children)
        text += "NHRESULT " + implementingClass + "::" + Handler(child) + kHandlerParameters
            + "\n{\n\treturn NH_FORWARD_TO_BASE;\n}\n\n\n";
    return text;
}

// Removes the first character whatever it is: LKnob gives Knob. The test for empty is needed
// because substr(1) throws on an empty string.
std::string NoL(const std::string& name) { return name.empty() ? name : name.substr(1); }

std::string Upper(std::string text)
{
    for (char& character : text)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return text;
}

std::string LoadTemplate(const char16_t* name)
{
    std::string text;
    // The result of the read is not passed on; the callers take an empty text as the sign that
    // there is no template.
    ReadFileText(GetSkeletonTemplatesFolder() + kSeparator + WideString(name), text);
    return text;
}

std::string RegistrationText(const ControlClassRegistry& registry)
{
    std::string text = "static void RegisterControlClasses(const ControlFactoryRCPtr & controlFactoryRCPtr)\n{\n";
    // One line for each registry row, so a class that implements several skin classes is
    // registered once under each of their names.
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        text += "\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"" + registry.GetAt(index)->skinClassName
            + "\"), LControl::Create<" + registry.GetAt(index)->implementingClass + ">);\n";
    return text + "}\n";
}

std::string AppControlsText(const ControlClassRegistry& registry)
{
    std::string text = "// =============================================================================\n"
                       "// $HeadURL:  $\n// \n"
                       "// Last Check-in: $LastChangedDate:  $  $LastChangedBy:  $  $Change:  $\n"
                       "//\n// DESCRIPTION:\n// \n// ---\n// See source control log for revision comments.\n// \n"
                       "// =============================================================================\n\n"
                       "#if _MSC_VER\n#pragma once\n#endif\n\n#ifndef __APPCONTROLS_H__\n#define __APPCONTROLS_H__\n\n";
    std::set<std::string> included;
    for (uint32_t index = 0; index < registry.GetCount(); ++index) {
        const ControlClassInfo& row = *registry.GetAt(index);
        // The insert comes last, so only rows that pass the other tests enter the set. It returns
        // false for a class already there, which gives one include for a class that has several
        // rows; the registry's order is kept.
        if (IsCandidateClass(row) && !IsFrameworkClassName(row.implementingClass)
            && included.insert(row.implementingClass).second)
            text += "#include \"" + NoL(row.implementingClass) + ".h\"\n";
    }
    return text + "\n#endif // __APPCONTROLS_H__\n";
}

// The descriptors of the class over every top-level descriptor of every loaded skin.
ControlDescriptorList UsesOf(const std::string& skinClassName)
{
    ControlDescriptorList list;
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    // Without a running application or its descriptor the list is empty, which
    // WriteSkeletonSources treats as a class that is not used.
    if (!app || !app->GetControlFactory() || !app->GetControlFactory()->GetApplicationDescriptor())
        return list;
    const WideString name = FromUtf8(skinClassName);
    const RCPtrArray<LAppSkin>& skins = app->GetControlFactory()->GetApplicationDescriptor()->GetAppSkins();
    for (uint32_t skin = 0; skin < skins.GetCount(); ++skin)
        for (uint32_t index = 0; index < (*skins.GetAt(skin))->GetControls().GetCount(); ++index)
            CollectControlDescriptors(*(*skins.GetAt(skin))->GetControls().GetAt(index), name, list);
    return list;
}

WideString SkeletonFileName(const ControlClassInfo& row, const char16_t* extension)
{
    // LKnob gives Knob.h and Knob.cpp, the same name AppControlsText puts in its include lines.
    return FromUtf8(NoL(row.implementingClass)) + WideString(extension);
}
} // namespace

bool IsCandidateClass(const ControlClassInfo& row)
{
    const std::string& name = row.implementingClass;
    // Class and base both have to start with L, since NoL cuts that letter off. Template instances
    // and qualified names are refused because the class name also becomes a file name and part of
    // include lines: LKnob passes, a name with "::" does not.
    return name.starts_with('L') && name.find('<') == std::string::npos && name.find("::") == std::string::npos
        && row.baseClass.starts_with('L');
}

void ReplaceAll(std::string& text, const std::string& token, const std::string& replacement)
{
    // An empty token is found at every position, so the loop below would never end.
    if (token.empty())
        return;
    // The search goes on after the inserted text, so a replacement that contains the token is not
    // expanded again: replacing "a" by "aa" in "aba" gives "aabaa" and stops.
    for (size_t found = text.find(token); found != std::string::npos;
        found = text.find(token, found + replacement.size()))
        text.replace(found, token.size(), replacement);
}

std::string LoadHeaderTemplate() { return LoadTemplate(u"HeaderTemplate.h"); }
std::string LoadSourceTemplate() { return LoadTemplate(u"SourceTemplate.cpp"); }

void CollectControlDescriptors(const RCPtr<LControlDescriptor>& descriptor, const WideString& skinClassName,
    ControlDescriptorList& list)
{
    if (!descriptor)
        return;
    // A match ends the descent, so a control of the same class nested inside it is not listed.
    // Parents are met before their sub-controls and these in order, which decides the first
    // descriptor ChildrenOf works from.
    if (descriptor->GetClassName() == skinClassName) {
        list.Add(descriptor);
        return;
    }
    if (!descriptor->GetSkinDescriptor() || !descriptor->GetSkinDescriptor()->GetSubControls())
        return;
    const SubControlList& subControls = *descriptor->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; index < subControls.GetCount(); ++index)
        CollectControlDescriptors(*subControls.GetAt(index), skinClassName, list);
}

HRESULT WriteSkeletonHeader(const WideString& folder, const ControlClassInfo& row,
    const ControlDescriptorList& descriptors, const ControlClassRegistry& registry)
{
    std::string text = LoadHeaderTemplate();
    if (text.empty())
        return E_FAIL;
    // Has to run before the base name is filled in: the line to remove still holds the
    // $BaseNameNoL$ token and would no longer match afterwards. The generated file then has no
    // include line of its own for a framework base.
    if (IsFrameworkClassName(row.baseClass))
        ReplaceAll(text, kBaseIncludeLine, std::string());
    // The closing dollar sign keeps the tokens apart, so $ClassName$ does not match inside
    // $ClassNameNoL$.
    ReplaceAll(text, "$CLASSNAMENOLTOUPPER$", Upper(NoL(row.implementingClass)));
    ReplaceAll(text, "$ClassNameNoL$", NoL(row.implementingClass));
    ReplaceAll(text, "$ClassName$", row.implementingClass);
    ReplaceAll(text, "$BaseNameNoL$", NoL(row.baseClass));
    ReplaceAll(text, "$BaseName$", row.baseClass);
    const std::vector<Child> children = ChildrenOf(descriptors, registry);
    ReplaceAll(text, "$ChildrenDeclarations$", Declarations(children));
    ReplaceAll(text, "$ChildrenNotificationDeclarations$", NotificationDeclarations(children));
    return ReplaceFileText(folder, SkeletonFileName(row, u".h"), text);
}

HRESULT WriteSkeletonSource(const WideString& folder, const ControlClassInfo& row,
    const ControlDescriptorList& descriptors, const ControlClassRegistry& registry)
{
    std::string text = LoadSourceTemplate();
    if (text.empty())
        return E_FAIL;
    // A token has to match the template letter for letter, odd spellings included. One that is not
    // found leaves the text as it is and gives no error.
    ReplaceAll(text, "$ClassNameNoL$", NoL(row.implementingClass));
    ReplaceAll(text, "$ClassName$", row.implementingClass);
    const std::vector<Child> children = ChildrenOf(descriptors, registry);
    ReplaceAll(text, "$ChildrenDefinitions$", Definitions(children));
    ReplaceAll(text, "$ChildrenNotifiations$", Registrations(children, row.implementingClass));
    ReplaceAll(text, "$ChildrenNotificationMethods$", Methods(children, row.implementingClass));
    return ReplaceFileText(folder, SkeletonFileName(row, u".cpp"), text);
}

HRESULT WriteAppControlsHeader(const WideString& folder, const ControlClassRegistry& registry)
{
    return ReplaceFileTextWhenChanged(folder, WideString(u"AppControls_pch.h"), AppControlsText(registry));
}

HRESULT WriteControlClassRegistrations()
{
    if (!IsSkinFolderSet())
        return E_FAIL;
    ControlClassRegistry registry;
    // Anything but S_OK ends here and is handed to the caller, so no registration file is written
    // from a registry that was not fully read.
    if (const HRESULT read = ReadControlClasses(registry); read != S_OK)
        return read;
    CreateFolderPath(GetGeneratedCodeFolder());
    return ReplaceFileTextWhenChanged(GetGeneratedCodeFolder(), ControlRegistrationsFileName, RegistrationText(registry));
}

HRESULT WriteSkeletonSources()
{
    if (!IsSkinFolderSet())
        return E_FAIL;
    ControlClassRegistry registry;
    ReadControlClasses(registry);
    const WideString folder = GetSkeletonSourcesFolder();
    // Only a negative result counts as failure; other success codes let the work go on.
    if (!FolderExists(folder))
        if (const HRESULT created = CreateFolderPath(folder); created < 0)
            return created;
    for (uint32_t index = 0; index < registry.GetCount(); ++index) {
        const ControlClassInfo& row = *registry.GetAt(index);
        // Framework classes already have their sources, so only the application's own classes get
        // a skeleton.
        if (!IsCandidateClass(row) || IsFrameworkClassName(row.implementingClass))
            continue;
        const ControlDescriptorList uses = UsesOf(row.skinClassName);
        if (uses.GetCount() == 0)
            continue;
        // The header is written only after its source succeeded. A failure for one class does not
        // stop the others and does not show in the result.
        if (WriteSkeletonSource(folder, row, uses, registry) == S_OK)
            WriteSkeletonHeader(folder, row, uses, registry);
    }
    // Unlike WriteControlClassRegistrations, this does not create the folder for generated code.
    // When it is absent the result is E_FAIL, though the skeletons above have been handled by
    // then.
    if (!FolderExists(GetGeneratedCodeFolder()))
        return E_FAIL;
    return WriteAppControlsHeader(GetGeneratedCodeFolder(), registry);
}

} // namespace KX::SkinUtils
