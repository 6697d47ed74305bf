#include "KXFramework/ControlBase/SkinStorage/JsonDocumentParse.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace KX {

namespace {

using Json = JsonValues::Json;

// The UI thread parses too; a few more share the pieces with it.
constexpr unsigned kMostThreads = 4;

// The bytes a nested value is scanned for: the brackets, and the quote that starts a string.
constexpr std::array<bool, 256> kOpensOrCloses = [] {
    std::array<bool, 256> table{};
    for (const char c : {'"', '{', '}', '[', ']'})
        table[uint8_t(c)] = true;
    return table;
}();

bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes to parse: one whole value, or a run of an array's elements (parsed inside brackets).
struct Piece {
    size_t begin = 0;
    size_t end = 0;
    bool elements = false;
    Json value;

    size_t Size() const { return end - begin; }
};

// A member of the top-level object: the bytes of its key and its pieces, which are runs of
// elements when its array was split.
struct Member {
    size_t keyBegin = 0;
    size_t keyEnd = 0;
    size_t firstPiece = 0;
    size_t pieceCount = 0;
    bool split = false;
};

// Finds the members and pieces by the document's structure alone (strings, brackets and the
// separators between members and elements). The separators are checked here; what lies inside the
// pieces and keys is left to nlohmann to check.
class DocumentCut {
public:
    DocumentCut(const uint8_t* data, size_t size, size_t pieceBytes)
        : m_data(data), m_size(size), m_pieceBytes(std::max<size_t>(pieceBytes, 1))
    {
    }

    // False unless the document is a non-empty object with only blanks after it.
    bool Cut()
    {
        if (!Take('{') || Take('}'))
            return false;
        do {
            if (!CutMember())
                return false;
        } while (Take(','));
        if (!Take('}'))
            return false;
        SkipBlanks();
        return m_at == m_size;
    }

    std::vector<Member> members;
    std::vector<Piece> pieces;

private:
    void SkipBlanks()
    {
        while (m_at < m_size && IsBlank(m_data[m_at]))
            ++m_at;
    }

    bool At(uint8_t c) const { return m_at < m_size && m_data[m_at] == c; }

    bool Take(uint8_t c)
    {
        SkipBlanks();
        if (!At(c))
            return false;
        ++m_at;
        return true;
    }

    // A quote ends the string unless an odd number of backslashes stands before it.
    bool SkipString()
    {
        const size_t first = m_at + 1;
        for (size_t from = first; from < m_size;) {
            const void* quote = std::memchr(m_data + from, '"', m_size - from);
            if (!quote)
                return false;
            const size_t at = size_t(static_cast<const uint8_t*>(quote) - m_data);
            size_t backslashes = 0;
            while (at - backslashes > first && m_data[at - backslashes - 1] == '\\')
                ++backslashes;
            from = at + 1;
            if (backslashes % 2 == 0) {
                m_at = from;
                return true;
            }
        }
        return false;
    }

    bool SkipNested()
    {
        size_t depth = 0;
        while (m_at < m_size) {
            while (m_at < m_size && !kOpensOrCloses[m_data[m_at]])
                ++m_at;
            if (m_at == m_size)
                break;
            const uint8_t c = m_data[m_at];
            if (c == '"') {
                if (!SkipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    bool SkipValue()
    {
        if (m_at >= m_size)
            return false;
        const uint8_t c = m_data[m_at];
        if (c == '"')
            return SkipString();
        if (c == '{' || c == '[')
            return SkipNested();
        const size_t begin = m_at;
        while (m_at < m_size && !IsBlank(m_data[m_at]) && m_data[m_at] != ',' && m_data[m_at] != ']' && m_data[m_at] != '}')
            ++m_at;
        return m_at > begin;
    }

    bool CutMember()
    {
        SkipBlanks();
        Member member;
        member.keyBegin = m_at;
        if (!At('"') || !SkipString())
            return false;
        member.keyEnd = m_at;
        if (!Take(':'))
            return false;
        SkipBlanks();
        member.firstPiece = pieces.size();
        if (At('[')) {
            if (!CutArray(member))
                return false;
        } else {
            const size_t begin = m_at;
            if (!SkipValue())
                return false;
            pieces.push_back(Piece{begin, m_at, false, {}});
        }
        member.pieceCount = pieces.size() - member.firstPiece;
        members.push_back(member);
        return true;
    }

    // The array's elements in runs of about the piece size; one piece when that gives one run.
    bool CutArray(Member& member)
    {
        const size_t begin = m_at++;
        std::vector<Piece> runs;
        if (!Take(']')) {
            Piece run{0, 0, true, {}};
            bool open = false;
            do {
                SkipBlanks();
                const size_t element = m_at;
                if (!SkipValue())
                    return false;
                if (!open)
                    run.begin = element;
                open = true;
                run.end = m_at;
                if (run.Size() >= m_pieceBytes) {
                    runs.push_back(run);
                    open = false;
                }
            } while (Take(','));
            if (!Take(']'))
                return false;
            if (open)
                runs.push_back(run);
        }
        if (runs.size() < 2) {
            pieces.push_back(Piece{begin, m_at, false, {}});
            return true;
        }
        member.split = true;
        for (Piece& run : runs)
            pieces.push_back(std::move(run));
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pieceBytes;
    size_t m_at = 0;
};

Json ParsePiece(const uint8_t* data, const Piece& piece)
{
    if (!piece.elements)
        return Json::parse(data + piece.begin, data + piece.end, nullptr, false, false);
    std::string text;
    text.reserve(piece.Size() + 2);
    text += '[';
    text.append(reinterpret_cast<const char*>(data + piece.begin), piece.Size());
    text += ']';
    return Json::parse(text, nullptr, false, false);
}

// True when every piece parsed; the largest go first, so that the small ones fill the end.
bool ParsePieces(const uint8_t* data, std::vector<Piece>& pieces)
{
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].Size() > pieces[b].Size(); });
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (size_t index = next++; index < order.size() && !failed; index = next++) {
            Piece& piece = pieces[order[index]];
            try {
                piece.value = ParsePiece(data, piece);
            } catch (...) {
                piece.value = Json(Json::value_t::discarded);
            }
            if (piece.value.is_discarded())
                failed = true;
        }
    };
    const size_t threads = std::min<size_t>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()), pieces.size()});
    {
        std::vector<std::jthread> helpers;
        for (size_t count = 1; count < threads; ++count) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // fewer helpers; the pieces left are parsed here
            }
        }
        work();
    }
    return !failed;
}

// The members in document order: a key given twice keeps its last value, as one parse keeps it.
Json Join(const uint8_t* data, const std::vector<Member>& members, std::vector<Piece>& pieces)
{
    Json document = Json::object();
    for (const Member& member : members) {
        const Json key = Json::parse(data + member.keyBegin, data + member.keyEnd, nullptr, false, false);
        if (!key.is_string())
            return Json(Json::value_t::discarded);
        Json& slot = document[key.get_ref<const std::string&>()];
        if (!member.split) {
            slot = std::move(pieces[member.firstPiece].value);
            continue;
        }
        slot = Json::array();
        Json::array_t& elements = slot.get_ref<Json::array_t&>();
        for (size_t index = member.firstPiece; index < member.firstPiece + member.pieceCount; ++index) {
            Json::array_t& run = pieces[index].value.get_ref<Json::array_t&>();
            elements.insert(elements.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        }
    }
    return document;
}

} // namespace

JsonValues::Json ParseJsonDocument(const uint8_t* data, size_t size, size_t pieceBytes)
{
    if (data && size >= 2 * std::max<size_t>(pieceBytes, 1)) {
        DocumentCut cut(data, size, pieceBytes);
        if (cut.Cut() && cut.pieces.size() > 1 && ParsePieces(data, cut.pieces)) {
            Json joined = Join(data, cut.members, cut.pieces);
            if (!joined.is_discarded())
                return joined;
        }
    }
    return Json::parse(data, data + size, nullptr, true, false);
}

} // namespace KX
