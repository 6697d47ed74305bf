#pragma once
// KX::ControlSkinKey: a control skin by its class name, skin name and suffixes, the key of the
// control-skin tables of the JSON storage. Ordered by class, then skin, then the suffixes one by
// one in code-unit order (a list sorts before a longer list that begins with it).

#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>
#include <set>

namespace KX {

struct ControlSkinKey {
    WideString className;
    WideString skinName;
    WideStringArray suffixes;

    bool operator<(const ControlSkinKey& other) const;
};

using ControlSkinTable = std::map<ControlSkinKey, RCPtr<LSkinDescriptor>>;
// The control skins being read during one load, by which a record that leads back to itself is
// refused instead of being read without end.
using ControlSkinsInProgress = std::set<ControlSkinKey>;

} // namespace KX
