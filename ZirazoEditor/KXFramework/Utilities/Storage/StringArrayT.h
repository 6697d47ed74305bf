#pragma once
// KX::StringArrayT: an array of strings by value (copying the array shares every element's
// buffer), with the tokenising constructor that splits a text at single delimiter characters.

#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

template <class C, class O>
class StringArrayT : public Array<StringT<C, O>> {
public:
    using String = StringT<C, O>;

    StringArrayT() = default;
    explicit StringArrayT(const IArray<String>& other) { this->Append(other); }
    StringArrayT(const String* first, const String* last)
    {
        for (; first != last; ++first)
            this->Add(*first);
    }
    // Splits text at each delimiter character: empty pieces between delimiters are kept, a
    // trailing empty piece only with keepTrailingEmpty; a text without delimiters is one element.
    StringArrayT(const String& text, const String& delimiters, bool keepTrailingEmpty);

    // The index of the first element at or after start that is the same string or equals it
    // (exact: by code unit; otherwise ignoring case), or -1.
    int32_t Find(const String& text, bool exact, int32_t start = 0) const;
};

template <class C, class O>
StringArrayT<C, O>::StringArrayT(const String& text, const String& delimiters, bool keepTrailingEmpty)
{
    if (text.FindOneOf(delimiters, 0) < 0) {
        this->Add(text);
        return;
    }
    String rest(text);
    while (!rest.IsEmpty()) {
        const int32_t found = rest.FindOneOf(delimiters, 0);
        const uint32_t run = found < 0 ? rest.GetLength() : static_cast<uint32_t>(found);
        this->Add(run > 0 ? rest.Mid(0, run) : String());
        if (run < rest.GetLength()) {
            rest = rest.Mid(static_cast<int32_t>(run + 1));
            if (rest.IsEmpty() && keepTrailingEmpty)
                this->Add(String());
        } else {
            rest = String();
        }
    }
}

template <class C, class O>
int32_t StringArrayT<C, O>::Find(const String& text, bool exact, int32_t start) const
{
    const uint32_t count = this->GetCount();
    if (start < 0 || static_cast<uint32_t>(start) >= count)
        return -1;
    const String* items = this->GetData();
    for (uint32_t i = static_cast<uint32_t>(start); i < count; ++i) {
        const String& item = items[i];
        if (item.GetConstBuffer() == text.GetConstBuffer())
            return static_cast<int32_t>(i);
        if (exact ? item == text : item.Compare(text, false) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

using WideStringArray = StringArrayT<char16_t, char>;

} // namespace KX
