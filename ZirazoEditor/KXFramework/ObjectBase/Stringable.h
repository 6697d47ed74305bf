#pragma once
// For the strings unit (StringT): this interface is where the wide text form of every counted
// object plugs in. It is empty until StringT exists, so the counted objects below need no string
// header. When StringT lands:
//   1. forward-declare `template <class C, class O> class StringT;` here and add
//      `virtual StringT<char16_t, char> ToString() const = 0;` (keep this header free of includes);
//   2. declare `StringT<char16_t, char> ToString() const override;` in LRefCountedObject and define
//      the default (the fixed text and KX::ClassTypeName(typeid(*this)), see TypeName.h) in a .cpp
//      of the strings unit;
//   3. LPair and LWrapperStringable already define a const ToString() returning what their text
//      function returns; once that is the wide string they override the interface unchanged.

namespace KX {

class IStringable {
protected:
    ~IStringable() = default;
};

// The one operation of objects whose last change can be taken back.
class IUndoable : public IStringable {
public:
    virtual void Undo() = 0;

protected:
    ~IUndoable() = default;
};

} // namespace KX
