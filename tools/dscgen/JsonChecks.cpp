/*
 * Typed getters that return a key's value or stop through the noreturn Refuse, so a caller needs
 * no error path. The typed ones build on NeedKey, which handles a non-object or a missing key
 * before they test the value's type. OnlyKeys looks the other way, for keys nobody asked for.
 */
#include "JsonChecks.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace DscGen {

// The result refers into the object, so it is good only while the object lives unchanged. A key
// holding null counts as present here and is refused by the typed getters.
const Json& NeedKey(const Json& object, const std::string& key, const Where& where)
{
    if (!object.is_object())
        where.Refuse("must be an object");
    const auto found = object.find(key);
    if (found == object.end())
        where.Refuse("needs \"" + key + "\"");
    return *found;
}

std::string NeedString(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_string())
        where.Refuse("\"" + key + "\" must be a text");
    return value.get<std::string>();
}

// The test is on the JSON type, so 3 passes and 3.0 is refused; 2147483648 is refused as one above
// INT_MAX.
long long NeedInteger(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_number_integer())
        where.Refuse("\"" + key + "\" must be a whole number");
    const long long number = value.get<long long>();
    if (number < INT_MIN || number > INT_MAX)
        where.Refuse("\"" + key + "\" does not fit 32 bits");
    return number;
}

// Whole numbers pass too: 3 is returned as 3.0.
double NeedNumber(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_number())
        where.Refuse("\"" + key + "\" must be a number");
    return value.get<double>();
}

bool NeedBool(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_boolean())
        where.Refuse("\"" + key + "\" must be true or false");
    return value.get<bool>();
}

const Json& NeedObject(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_object())
        where.Refuse("\"" + key + "\" must be an object");
    return value;
}

const Json& NeedArray(const Json& object, const std::string& key, const Where& where)
{
    const Json& value = NeedKey(object, key, where);
    if (!value.is_array())
        where.Refuse("\"" + key + "\" must be an array");
    return value;
}

std::string NeedWord(const Json& object, const std::string& key, std::initializer_list<const char*> words,
                     const Where& where)
{
    const std::string text = NeedString(object, key, where);
    // The match is exact, including case.
    if (std::none_of(words.begin(), words.end(), [&](const char* word) { return text == word; })) {
        std::string list;
        for (const char* word : words)
            list += (list.empty() ? "\"" : ", \"") + std::string(word) + "\"";
        where.Refuse("\"" + key + "\" is \"" + text + "\", not one of " + list);
    }
    return text;
}

void OnlyKeys(const Json& object, std::initializer_list<const char*> keys, const Where& where)
{
    if (!object.is_object())
        where.Refuse("must be an object");
    // An explicit iterator is used because it gives the key as well as the value.
    for (auto item = object.begin(); item != object.end(); ++item) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* known) { return key == known; }))
            where.Refuse("unknown key \"" + key + "\", which the reader would skip");
    }
}

void CheckColour(const Json& object, const std::string& key, const Where& where)
{
    const std::string text = NeedString(object, key, where);
    // The size test comes first, so begin() + 1 is not formed on an empty text. The unsigned char
    // parameter keeps isxdigit defined for bytes above 127.
    const bool hex = text.size() > 1 && std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); });
    // Seven characters pass here only to get the clearer message below: "#336699" is answered with
    // the advice to write "#336699FF".
    if (text.empty() || text[0] != '#' || !hex || (text.size() != 9 && text.size() != 7 && text.size() != 3))
        where.Refuse("colour \"" + text + "\" must be \"#RRGGBBAA\"");
    if (text.size() == 7)
        where.Refuse("colour \"" + text + "\" has no alpha and would read as transparent; write \"" + text + "FF\"");
}

} // namespace DscGen
