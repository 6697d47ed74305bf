#pragma once
// Typed access to the keys of a record, refusing what the descriptor reader would reject or read
// differently from what the fragment means (a fraction where a whole number goes, a missing key).

#include "DescriptorModel.h"

#include <initializer_list>
#include <string>

namespace DscGen {

// Where a check stands: the origin of the record and how messages name it.
struct Where {
    std::string origin;
    std::string record;

    [[noreturn]] void Refuse(const std::string& what) const { DscGen::Refuse(origin, record, what); }
};

const Json& NeedKey(const Json& object, const std::string& key, const Where& where);
std::string NeedString(const Json& object, const std::string& key, const Where& where);
long long NeedInteger(const Json& object, const std::string& key, const Where& where);
double NeedNumber(const Json& object, const std::string& key, const Where& where);
bool NeedBool(const Json& object, const std::string& key, const Where& where);
const Json& NeedObject(const Json& object, const std::string& key, const Where& where);
const Json& NeedArray(const Json& object, const std::string& key, const Where& where);
// The text must be one of the words.
std::string NeedWord(const Json& object, const std::string& key, std::initializer_list<const char*> words,
                     const Where& where);

// Every key of the object must be one of these; the reader would silently skip any other.
void OnlyKeys(const Json& object, std::initializer_list<const char*> keys, const Where& where);

// A colour the reader takes as meant: "#RRGGBBAA" (or "#AA", black with that alpha).
void CheckColour(const Json& object, const std::string& key, const Where& where);

} // namespace DscGen
