/*
 * Looks records up by linear scan, creates a document the first time it is asked for, and composes
 * refusal messages.
 */
#include "DescriptorModel.h"

namespace DscGen {

ControlRecord* Document::FindControl(const std::string& key)
{
    for (ControlRecord& control : controls)
        if (control.Key() == key)
            return &control;
    return nullptr;
}

SkinRecord* Document::FindSkin(const std::string& skinName)
{
    // The pointer leads into the vector, so adding a skin may invalidate it.
    for (SkinRecord& skin : skins)
        if (skin.name == skinName)
            return &skin;
    return nullptr;
}

Document& Generation::DocumentNamed(const std::string& name)
{
    // operator[] inserts an empty document under a new name; std::map keeps references handed out
    // earlier valid.
    Document& document = documents[name];
    document.name = name;
    return document;
}

void Refuse(const std::string& origin, const std::string& record, const std::string& what)
{
    throw Refusal(origin + ": " + (record.empty() ? "" : record + ": ") + what);
}

std::string Describe(const std::string& kind, const std::string& name)
{
    return kind + " \"" + name + "\"";
}

} // namespace DscGen
