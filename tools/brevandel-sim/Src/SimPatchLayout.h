#pragma once

// Where each parameter lives in the instrument's patch and global-settings records.
namespace BrevandelSim::Layout {

enum class Area {
    None,          // ids 4, 5 and 158: kept by the editor only
    Name,          // id 0: the twelve name words
    MainFlag,
    MainByte,
    MainValue,
    SequenceFlag,
    SequenceByte,
    SequenceValue,
    GlobalFlag,
    GlobalByte,
    GlobalValue,
};

struct Field
{
    Area area = Area::None;
    int index = 0;
};

// Area::None as well for ids outside 0…801.
Field FieldOf(int id);

} // namespace BrevandelSim::Layout
