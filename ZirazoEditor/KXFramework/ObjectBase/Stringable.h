#pragma once
// The wide text form of every counted object. StringT is only forward-declared here, so the
// counted objects need no string header; the default LRefCountedObject::ToString lives with the
// strings (Utilities/Storage/RefCountedObjectToString.cpp).

namespace KX {

template <class C, class O>
class StringT;

class IStringable {
public:
    // The object's text form as a wide string.
    virtual StringT<char16_t, char> ToString() const = 0;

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
