#pragma once
// The growing scratch area that formatting writes into: a small inline block for the usual short
// results, spilling onto the heap for long ones, so a result is never cut or dropped.

#include <cstddef>
#include <memory>

namespace KX {

template <class C>
class FormatOutput {
public:
    FormatOutput() = default;
    FormatOutput(const FormatOutput&) = delete;
    FormatOutput& operator=(const FormatOutput&) = delete;

    void Append(C c)
    {
        if (m_size == m_capacity)
            Grow(1);
        m_data[m_size++] = c;
    }
    void Append(const C* text, size_t count)
    {
        Reserve(count);
        for (size_t i = 0; i < count; ++i)
            m_data[m_size + i] = text[i];
        m_size += count;
    }
    void AppendFill(C c, size_t count)
    {
        Reserve(count);
        for (size_t i = 0; i < count; ++i)
            m_data[m_size + i] = c;
        m_size += count;
    }
    // Room for count more units; the returned pointer is valid until the next append.
    C* Extend(size_t count)
    {
        Reserve(count);
        C* place = m_data + m_size;
        m_size += count;
        return place;
    }

    const C* Data() const noexcept { return m_data; }
    size_t Size() const noexcept { return m_size; }
    void Clear() noexcept { m_size = 0; }

private:
    static constexpr size_t kInlineUnits = 512;

    void Reserve(size_t count)
    {
        if (m_capacity - m_size < count)
            Grow(count);
    }
    void Grow(size_t count)
    {
        size_t capacity = m_capacity * 2;
        if (capacity < m_size + count)
            capacity = m_size + count;
        auto block = std::make_unique<C[]>(capacity);
        for (size_t i = 0; i < m_size; ++i)
            block[i] = m_data[i];
        m_heap = std::move(block);
        m_data = m_heap.get();
        m_capacity = capacity;
    }

    C m_inline[kInlineUnits];
    std::unique_ptr<C[]> m_heap;
    C* m_data { m_inline };
    size_t m_size { 0 };
    size_t m_capacity { kInlineUnits };
};

} // namespace KX
