#pragma once
// Source text for the program's developers, made from the classes document and the loaded
// control descriptors: the registration of every application class with the control factory,
// skeleton header and source files per application control class, and one header including
// them all. Every file is written whole beside its target and renamed over it.

#include "KXFramework/SkinEditor/ControlClasses.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

#include <string>

namespace KX {
class LControlDescriptor;
}

namespace KX::SkinUtils {

using ControlDescriptorList = RCPtrArray<LControlDescriptor>;

// 1 (S_FALSE) when the registration source already holds this text (then it is not touched).
// E_FAIL without a classes document or while the skin source folder is unset.
HRESULT WriteControlClassRegistrations();
// The skeleton files of every used application class, then "AppControls_pch.h" (1 when that
// was already up to date). E_FAIL while the skin source folder is unset.
HRESULT WriteSkeletonSources();

std::string LoadHeaderTemplate();
std::string LoadSourceTemplate();

// Fill the template for the row and replace the file in the folder; E_FAIL without a template,
// E_INVALIDARG for a file name that would leave the folder.
HRESULT WriteSkeletonHeader(const StringT<char16_t, char>& folder, const ControlClassInfo& row,
    const ControlDescriptorList& descriptors, const ControlClassRegistry& registry);
HRESULT WriteSkeletonSource(const StringT<char16_t, char>& folder, const ControlClassInfo& row,
    const ControlDescriptorList& descriptors, const ControlClassRegistry& registry);
HRESULT WriteAppControlsHeader(const StringT<char16_t, char>& folder, const ControlClassRegistry& registry);

// Appends the descriptor when it is of that class, else searches its sub-controls (not inside
// a match).
void CollectControlDescriptors(const RCPtr<LControlDescriptor>& descriptor,
    const StringT<char16_t, char>& skinClassName, ControlDescriptorList& list);

// Replaces every occurrence, never inside an inserted replacement; an empty token changes nothing.
void ReplaceAll(std::string& text, const std::string& token, const std::string& replacement);

// An implementing class that begins with "L" and holds no "<" or "::", over a base beginning with "L".
bool IsCandidateClass(const ControlClassInfo& row);

} // namespace KX::SkinUtils
