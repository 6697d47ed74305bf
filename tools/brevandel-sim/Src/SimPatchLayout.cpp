/*
 * Tells which record array and index hold a given parameter. A table indexed by parameter id is
 * filled once, at the first lookup, from lists that follow the order of the fields in the records.
 * Ids that no list mentions keep the default Field, whose area is None, and FieldOf gives the same
 * answer for ids out of range.
 */
#include "SimPatchLayout.h"

#include "SimParamKeys.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

namespace BrevandelSim::Layout {

namespace {

constexpr int kNone = -1;

class FieldTable
{
public:
    FieldTable()
    {
        Place(0, { Area::Name, 0 });
        PlaceMainFlags();
        PlaceMainBytes();
        PlaceMainValues();
        PlaceSequence();
        PlaceGlobals();
    }

    Field Get(int id) const { return m_fields[static_cast<size_t>(id)]; }

private:
    // A parameter placed twice would be stored in one field and read from another: refuse to start.
    void Place(int id, Field field)
    {
        Field& slot = m_fields[static_cast<size_t>(id)];
        // Area::None doubles as the "still free" mark. The test is per id, so the lists themselves
        // must keep field indexes distinct.
        if (slot.area != Area::None)
            throw std::logic_error("brevandel-sim: parameter placed twice in the patch layout");
        slot = field;
    }

    // ids[i] is the parameter held by field first + i; kNone marks a field that holds none.
    void Run(Area area, int first, std::initializer_list<int> ids)
    {
        int index = first;
        for (int id : ids) {
            if (id != kNone)
                Place(id, { area, index });
            // Advances for kNone too, so the entries behind a gap keep their index: 71 sits at
            // value 41 because the gap takes 40.
            ++index;
        }
    }

    // Places `count` parameters in adjacent fields while their ids advance by idStride: with first
    // 64, firstId 164 and stride 9, field 66 holds id 164 + 18 = 182.
    void Every(Area area, int first, int count, int firstId, int idStride)
    {
        for (int i = 0; i < count; ++i)
            Place(firstId + i * idStride, { area, first + i });
    }

    void PlaceMainFlags()
    {
        // These 17 entries fill flags 0 to 16; the next two groups continue at 17 and 81 and end
        // at 84, the last flag of the main record.
        Run(Area::MainFlag, 0, { 41, 12, 13, 24, 25, 26, 27, 28, 14, 15, 20, 21, 22, 52, 53, 54, 55 });
        Every(Area::MainFlag, 17, 64, 92, 1);   // arpeggiator rests
        Run(Area::MainFlag, 81, { 82, 83, 61, 63 });
    }

    void PlaceMainBytes()
    {
        Run(Area::MainByte, 0, { 37, 42, 46, 11, 68, 16, 17, 64, 156, 66, 76, 78, 80, 74,
                                 56, 57, 58, 59, 84, 85, 86, 87, 88, 70, 1, 2, 3, 72 });
    }

    void PlaceMainValues()
    {
        Run(Area::MainValue, 0, { 38, 39, 47, 43, 44, 48, 40, 49, 45, 50, 10, 6, 9, 7, 8,
                                  29, 30, 31, 32, 33, 34, 35, 36, 69, 18, 19, 65, 23, 157, 159,
                                  67, 77, 79, 81, 75, 90, 62, 91, 51, 89, kNone, 71, 73 });
    }

    void PlaceSequence()
    {
        // The first ids and the stride must agree with the numbering used for the parameter keys.
        constexpr int kFirstStep = 163;
        constexpr int kStepStride = 9;
        constexpr int kFirstPoolEntry = 739;
        // Ids group the values by step, the record groups them by kind, hence the stride. Indexes
        // left out here, such as flags 272 to 319, belong to no parameter but still travel with
        // the record when a patch is encoded or decoded.
        for (int j = 0; j < 4; ++j)
            Every(Area::SequenceFlag, 64 * j, 64, kFirstStep + j, kStepStride);
        Every(Area::SequenceFlag, 256, 16, kFirstPoolEntry, 2);
        Every(Area::SequenceFlag, 320, 64, kFirstStep + 4, kStepStride);
        Run(Area::SequenceByte, 0, { 160 });
        Every(Area::SequenceByte, 3, 64, kFirstStep + 5, kStepStride);
        Every(Area::SequenceByte, 67, 64, kFirstStep + 6, kStepStride);
        Every(Area::SequenceByte, 131, 64, kFirstStep + 7, kStepStride);
        Every(Area::SequenceByte, 195, 16, kFirstPoolEntry + 1, 2);
        Run(Area::SequenceByte, 243, { 60 });
        Every(Area::SequenceValue, 1, 64, kFirstStep + 8, kStepStride);
        Run(Area::SequenceValue, 81, { 161, 162 });
    }

    void PlaceGlobals()
    {
        constexpr int kFirst = ParamKeys::kFirstGlobalId;
        Every(Area::GlobalFlag, 0, 15, kFirst, 1);
        // Byte 0 is id 786 and byte 13 is id 799; the two values follow as 800 and 801.
        Every(Area::GlobalByte, 0, 14, kFirst + 15, 1);
        Every(Area::GlobalValue, 0, 2, kFirst + 29, 1);
    }

    std::array<Field, ParamKeys::kParamCount> m_fields {};
};

const FieldTable& Table()
{
    static const FieldTable table;
    return table;
}

} // namespace

Field FieldOf(int id)
{
    if (id < 0 || id >= ParamKeys::kParamCount)
        return {};
    return Table().Get(id);
}

} // namespace BrevandelSim::Layout
