#pragma once
// The parsed module table: modules in table order, each with its own parameters, and the tree
// facts the emitters need (children, offsets, spans).

#include <cstdint>
#include <string>
#include <vector>

namespace modulegen {

struct ParamRow {
    std::string enumerator;
    std::string control; // "-" when no control shows it
    std::string kind;
    bool hasRange = false;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    std::vector<std::string> values;
    // Where a preset's patch records hold it ("" nowhere, "name", else an area such as "seq-flag")
    // and its field per instance; a run gives instance k the field first + k.
    std::string patchArea;
    std::vector<uint32_t> patchFields;
    bool patchRun = false;
    // The keys of its value messages per instance, none when empty; a run as for the fields.
    std::vector<uint32_t> sysexKeys;
    bool sysexRun = false;

    uint32_t PatchField(uint32_t instance) const { return patchRun ? patchFields[0] + instance : patchFields[instance]; }
    uint32_t SysexKey(uint32_t instance) const { return sysexRun ? sysexKeys[0] + instance : sysexKeys[instance]; }
};

struct ModuleRow {
    std::string name;   // the class is KX::L<name>, the interface I<name>, the source <name>
    std::string parent; // "Root" for the top module
    uint32_t firstId = 0;
    uint32_t ownCount = 0;
    uint32_t instances = 1;
    std::vector<ParamRow> params;

    // Derived by Resolve().
    std::vector<size_t> children; // indexes into ModuleTable::modules, in child order
    uint32_t span = 0;            // ids of one instance with its whole subtree
};

struct ModuleTable {
    std::vector<ModuleRow> modules;
    uint32_t totalIds = 0;

    const ModuleRow* Find(const std::string& name) const;
};

// Reads the table text; throws std::runtime_error with "line N: ..." on malformed input.
ModuleTable ParseModuleTable(const std::string& text);

// Links children to parents and checks that the ids are contiguous, cover 0..total-1 once and
// agree with the declared first ids. Throws std::runtime_error when they do not.
void Resolve(ModuleTable& table);

} // namespace modulegen
