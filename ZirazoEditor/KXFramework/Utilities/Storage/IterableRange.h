#pragma once
// The four iterators of a loop over any iterable source, the begin ones advanced past the first
// skip elements (in their own direction). Usable in a range-based for.

#include "KXFramework/Utilities/Storage/IArray.h"

#include <type_traits>

namespace KX {

template <class T, bool Modifiable = false>
class IterableRange {
public:
    using Source = std::conditional_t<Modifiable, IIterable<T>, const IConstIterable<T>>;
    using IteratorType = std::conditional_t<Modifiable, Iterator<T>, ConstIterator<T>>;

    explicit IterableRange(Source& source, uint32_t skip = 0)
        : m_begin(source.Begin()), m_end(source.End()), m_reverseBegin(source.ReverseBegin()),
          m_reverseEnd(source.ReverseEnd())
    {
        m_reverseBegin.m_step = m_reverseBegin.m_step < 1 ? -1 : 1;
        m_reverseEnd.m_step = m_reverseBegin.m_step;
        Skip(m_begin, skip);
        Skip(m_reverseBegin, skip);
    }

    IteratorType begin() const { return m_begin; }
    IteratorType end() const { return m_end; }
    IteratorType ReverseBegin() const { return m_reverseBegin; }
    IteratorType ReverseEnd() const { return m_reverseEnd; }

private:
    static void Skip(IteratorType& iterator, uint32_t skip)
    {
        if (skip != 0 && iterator.m_container)
            iterator.m_position = const_cast<decltype(iterator.m_position)>(
                iterator.m_container->Advance(iterator.m_position, static_cast<int32_t>(skip) * iterator.m_step));
    }

    IteratorType m_begin;
    IteratorType m_end;
    IteratorType m_reverseBegin;
    IteratorType m_reverseEnd;
};

} // namespace KX
