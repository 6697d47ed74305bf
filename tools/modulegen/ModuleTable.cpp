/*
 * Reads the module table in two steps that must run in order. ParseModuleTable checks each row by
 * itself, attaches PARAM rows to the MODULE above them and compares the counts; Resolve then links
 * modules into a tree and proves that their id ranges join without gaps or overlaps. Any violation
 * throws, so a table that comes through both has consistent ids, and its spans and child lists are
 * filled in.
 */
#include "ModuleTable.h"

#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>

namespace modulegen {
namespace {

// Dropping "\r" as well lets files with CRLF line ends read the same.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
        parts.push_back(Trim(part));
    // getline reports nothing after a final separator, so the empty last field is added here:
    // "a|b|" gives three parts. A PARAM row without a value list relies on this.
    if (!s.empty() && s.back() == separator)
        parts.emplace_back();
    return parts;
}

[[noreturn]] void Fail(size_t line, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

int64_t ToInt(const std::string& s, size_t line)
{
    int64_t value = 0;
    const auto* end = s.data() + s.size();
    const auto result = std::from_chars(s.data(), end, value);
    // The whole text must be consumed: "12x" stops at the x and fails, and so does a number beyond
    // 64 bits.
    if (s.empty() || result.ec != std::errc() || result.ptr != end)
        Fail(line, "not a number: '" + s + "'");
    return value;
}

uint32_t ToCount(const std::string& s, size_t line)
{
    const int64_t value = ToInt(s, line);
    if (value < 0 || value > 0xFFFF)
        Fail(line, "out of range: '" + s + "'");
    return static_cast<uint32_t>(value);
}

const std::set<std::string>& Kinds()
{
    static const std::set<std::string> kinds{"continuous", "bipolar", "switch", "select",
                                             "int",        "text",    "rest",   "play"};
    return kinds;
}

ModuleRow ParseModule(const std::vector<std::string>& f, size_t line)
{
    // The row word itself is f[0], so five fields make six parts.
    if (f.size() != 6)
        Fail(line, "MODULE needs 5 fields");
    ModuleRow m;
    m.name = f[1];
    m.parent = f[2];
    m.firstId = ToCount(f[3], line);
    m.ownCount = ToCount(f[4], line);
    m.instances = ToCount(f[5], line);
    if (m.name.empty() || m.instances == 0)
        Fail(line, "MODULE needs a name and at least one instance");
    return m;
}

void ParseRange(ParamRow& p, const std::string& range, size_t line)
{
    // Only a lone "-" means no range; "-5..5" goes on and gives -5 and 5, both inclusive.
    if (range == "-")
        return;
    const auto dots = range.find("..");
    if (dots == std::string::npos)
        Fail(line, "range must be min..max or -");
    p.hasRange = true;
    p.minValue = static_cast<int32_t>(ToInt(range.substr(0, dots), line));
    p.maxValue = static_cast<int32_t>(ToInt(range.substr(dots + 2), line));
    if (p.minValue > p.maxValue)
        Fail(line, "empty range");
}

const std::set<std::string>& PatchAreas()
{
    static const std::set<std::string> areas{"value", "flag", "byte", "seq-value", "seq-flag", "seq-byte"};
    return areas;
}

// "N+" (a run from N) or "N; M; ..." into numbers; false for a run.
std::vector<uint32_t> ParseNumbers(const std::string& text, bool& run, size_t line)
{
    // "12+" gives {12} with run set, and instance k later gets 12 + k. "3; 5; 9" gives three
    // numbers, one per instance.
    run = !text.empty() && text.back() == '+';
    if (run)
        return {ToCount(Trim(text.substr(0, text.size() - 1)), line)};
    std::vector<uint32_t> numbers;
    for (const auto& part : Split(text, ';'))
        numbers.push_back(ToCount(part, line));
    return numbers;
}

void ParsePatchField(ParamRow& p, const std::string& field, size_t line)
{
    if (field == "-")
        return;
    // This area has no field numbers, so patchFields stays empty and PatchField must not be called
    // for it.
    if (field == "name") {
        p.patchArea = field;
        return;
    }
    // "seq-flag 3+" splits into the area "seq-flag" and a run from 3. Without a blank, substr
    // takes the whole field and the check below refuses it.
    const auto space = field.find(' ');
    p.patchArea = field.substr(0, space);
    if (space == std::string::npos || !PatchAreas().count(p.patchArea))
        Fail(line, "patch field must be -, name or an area and its fields");
    p.patchFields = ParseNumbers(Trim(field.substr(space + 1)), p.patchRun, line);
}

void ParseSysexKey(ParamRow& p, const std::string& key, size_t line)
{
    if (key != "-")
        p.sysexKeys = ParseNumbers(key, p.sysexRun, line);
}

ParamRow ParseParam(const std::vector<std::string>& f, size_t line)
{
    if (f.size() != 9)
        Fail(line, "PARAM needs 8 fields");
    ParamRow p;
    p.enumerator = f[1];
    p.control = f[2];
    p.kind = f[3];
    if (!Kinds().count(p.kind))
        Fail(line, "unknown kind '" + p.kind + "'");
    ParseRange(p, f[4], line);
    if (f[5] != "empty")
        Fail(line, "every default is the empty variant");
    ParsePatchField(p, f[6], line);
    ParseSysexKey(p, f[7], line);
    if (!f[8].empty())
        p.values = Split(f[8], ';');
    // Values are named by position, so the range must start at 0: three names need 0..2, where 2 +
    // 1 equals the count.
    if (!p.values.empty() && (!p.hasRange || p.minValue != 0 ||
                              p.maxValue + 1 != static_cast<int32_t>(p.values.size())))
        Fail(line, "a value list must name every value of the range 0..n-1");
    return p;
}

// A list names one field or key for every instance; a run serves any count.
void CheckPerInstance(const ModuleRow& m, size_t line)
{
    // Looks at the newest parameter only, so it has to be called right after each push_back.
    const ParamRow& p = m.params.back();
    if (!p.patchFields.empty() && !p.patchRun && p.patchFields.size() != m.instances)
        Fail(line, "one patch field per instance, or a run N+");
    if (!p.sysexKeys.empty() && !p.sysexRun && p.sysexKeys.size() != m.instances)
        Fail(line, "one SysEx key per instance, or a run N+");
}

} // namespace

// The pointer goes into the modules vector and is valid only until that vector changes.
const ModuleRow* ModuleTable::Find(const std::string& name) const
{
    for (const auto& m : modules)
        if (m.name == name)
            return &m;
    return nullptr;
}

ModuleTable ParseModuleTable(const std::string& text)
{
    ModuleTable table;
    std::istringstream in(text);
    std::string raw;
    size_t line = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in an error matches the file.
        ++line;
        const std::string s = Trim(raw);
        if (s.empty() || s[0] == '#')
            continue;
        const auto fields = Split(s, '|');
        if (fields[0] == "MODULE") {
            table.modules.push_back(ParseModule(fields, line));
        } else if (fields[0] == "PARAM") {
            if (table.modules.empty())
                Fail(line, "PARAM before any MODULE");
            table.modules.back().params.push_back(ParseParam(fields, line));
            CheckPerInstance(table.modules.back(), line);
        } else {
            Fail(line, "unknown row '" + fields[0] + "'");
        }
    }
    // A module's rows end only at the next MODULE or the end of the text, so the counts are
    // compared once all is read.
    for (const auto& m : table.modules)
        if (m.params.size() != m.ownCount)
            throw std::runtime_error(m.name + ": " + std::to_string(m.params.size())
                                     + " parameters listed, own count " + std::to_string(m.ownCount));
    return table;
}

namespace {

// Ids of a module start with its own parameters, followed by each child's instances in table
// order. With firstId 0, 10 own ids and a child at 10 of span 4 with 3 instances, end becomes 10 +
// 4 * 3 = 22, and the next child must start at 22.
uint32_t ComputeSpan(ModuleTable& table, size_t index)
{
    ModuleRow& m = table.modules[index];
    uint32_t end = m.ownCount;
    for (size_t c : m.children) {
        const uint32_t childSpan = ComputeSpan(table, c);
        const ModuleRow& child = table.modules[c];
        const uint32_t offset = child.firstId - m.firstId;
        if (child.firstId < m.firstId + end)
            throw std::runtime_error(child.name + " overlaps the ids before it in " + m.name);
        if (child.firstId != m.firstId + end)
            throw std::runtime_error("gap before " + child.name + " in " + m.name);
        // The two checks above leave offset equal to end, so the unsigned subtraction cannot have
        // wrapped when it is used.
        end = offset + childSpan * child.instances;
    }
    m.span = end;
    return end;
}

} // namespace

// Call once per parsed table: children are appended, so a second run would list each child twice.
void Resolve(ModuleTable& table)
{
    std::set<std::string> names;
    // The module count stands for "no top module yet", as no index can reach it.
    size_t top = table.modules.size();
    for (size_t i = 0; i < table.modules.size(); ++i) {
        const ModuleRow& m = table.modules[i];
        if (!names.insert(m.name).second)
            throw std::runtime_error("module listed twice: " + m.name);
        if (m.parent == "Root") {
            if (top != table.modules.size())
                throw std::runtime_error("more than one top module");
            top = i;
            continue;
        }
        bool found = false;
        // Searching only earlier rows rules out cycles and self-parents, so the recursion in
        // ComputeSpan ends.
        for (size_t p = 0; p < i; ++p)
            if (table.modules[p].name == m.parent) {
                table.modules[p].children.push_back(i);
                found = true;
            }
        if (!found)
            throw std::runtime_error(m.name + ": parent " + m.parent + " must be listed before it");
    }
    if (top == table.modules.size())
        throw std::runtime_error("no top module");
    if (table.modules[top].instances != 1 || table.modules[top].firstId != 0)
        throw std::runtime_error("the top module is single and starts at 0");
    table.totalIds = ComputeSpan(table, top);
    // A child states a single first id, which could fit only the first copy of a repeated parent.
    for (const auto& m : table.modules)
        for (size_t c : m.children)
            if (table.modules[c].children.size() && table.modules[c].instances > 1)
                throw std::runtime_error(table.modules[c].name + ": repeated modules have no children");
}

} // namespace modulegen
