/*
 * Parses a large JSON object by cutting its text into pieces that several threads parse.
 * CutDocument walks the top level with a Cutter and records a Member for each key and the Pieces
 * of its value; ParseAll fills in the piece values, and ParseJsonSplit joins them member by
 * member. The spans point into the caller's bytes, which must stay unchanged until the call
 * returns. A failed cut or piece ends in ParseWhole, so the cutter may let malformed text through
 * but must not misplace a boundary in valid text.
 */
#include "KXFramework/ControlBase/JsonSplitParse.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace KX {
namespace {

using Json = JsonValues::Json;

// Arrays shorter than this are parsed in one piece, and so is a document below twice it.
constexpr size_t kSplitArrayBytes = 64 * 1024;
// The length of a run of elements one worker parses at a time.
constexpr size_t kRunBytes = 48 * 1024;
// Counts the helper threads only; the calling thread parses as well, so up to five threads can be
// at work.
constexpr unsigned kMostWorkers = 4;

struct Span {
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    size_t Size() const { return size_t(end - begin); }
};

// The bytes that matter to the cutting; everything else is passed over a byte at a time.
struct Marks {
    bool inString[256] = {};
    bool outside[256] = {};
    constexpr Marks()
    {
        inString[uint8_t('"')] = inString[uint8_t('\\')] = true;
        for (const char c : {'"', '{', '[', '}', ']'})
            outside[uint8_t(c)] = true;
    }
};
constexpr Marks kMarks{};

// Finds where the values of a document begin and end, without judging them: every piece it cuts
// is parsed by the real parser afterwards, which does the judging.
class Cutter {
public:
    Cutter(const uint8_t* begin, const uint8_t* end) : m_at(begin), m_end(end) {}

    // Consumes the byte only when it is the next one after white space; on false only the white
    // space has been passed, so the caller can try another byte.
    bool Take(uint8_t c)
    {
        SkipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool AtEnd()
    {
        SkipSpace();
        return m_at == m_end;
    }
    bool String(Span& span)
    {
        SkipSpace();
        if (m_at == m_end || *m_at != '"')
            return false;
        span.begin = m_at++;
        if (!SkipStringBody())
            return false;
        span.end = m_at;
        return true;
    }
    bool Value(Span& span)
    {
        SkipSpace();
        if (m_at == m_end)
            return false;
        span.begin = m_at;
        if (*m_at == '"')
            return String(span);
        if (*m_at == '{' || *m_at == '[') {
            if (!SkipNested())
                return false;
        } else {
            // A number or literal is not checked here; it runs to the next white space, comma or
            // closing bracket.
            while (m_at != m_end && !IsSpace(*m_at) && *m_at != ',' && *m_at != '}' && *m_at != ']')
                ++m_at;
        }
        span.end = m_at;
        // An empty span means that no value stood here, as after the trailing comma in [1,], and
        // fails the cut.
        return span.end != span.begin;
    }

private:
    static bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipSpace()
    {
        while (m_at != m_end && IsSpace(*m_at))
            ++m_at;
    }
    // After the opening quote; ends after the closing one.
    bool SkipStringBody()
    {
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so none of them can be taken
        // for a quote or a backslash.
        while (m_at != m_end) {
            while (m_at != m_end && !kMarks.inString[*m_at])
                ++m_at;
            if (m_at == m_end)
                return false;
            if (*m_at++ == '"')
                return true;
            if (m_at == m_end)
                return false;
            ++m_at; // the escaped character
        }
        return false;
    }
    // Starts on the opening bracket, so depth is 1 before a closing one can lower it. Both bracket
    // kinds share one counter: [} counts as closed here and is then refused by the parser. Strings
    // are skipped whole, because brackets inside them must not count.
    bool SkipNested()
    {
        size_t depth = 0;
        while (m_at != m_end) {
            while (m_at != m_end && !kMarks.outside[*m_at])
                ++m_at;
            if (m_at == m_end)
                return false;
            const uint8_t c = *m_at++;
            if (c == '"') {
                if (!SkipStringBody())
                    return false;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (--depth == 0) {
                return true;
            }
        }
        return false;
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
};

// One member of the top-level object: its key and either its whole value or runs of its array.
struct Member {
    // Still quoted and escaped, as it stands in the document.
    Span key;
    // The member's pieces are the pieceCount entries of the piece list from this index on; indexes
    // stay valid while that list grows.
    size_t firstPiece = 0;
    size_t pieceCount = 0;
    bool isRunOfArray = false;
};

struct Piece {
    Span span;
    bool wrapInArray = false;
    Json value;
};

// Groups whole elements until a run reaches kRunBytes. With elements of 20 KB, two make about 40
// KB and a third closes the run at about 60 KB. Commas inside a run stay in its span, while the
// one between two runs falls outside both. On false, some runs may already have been added, and
// the caller must drop the whole cut.
bool CutArrayIntoRuns(Span array, std::vector<Piece>& pieces)
{
    Cutter cutter(array.begin, array.end);
    if (!cutter.Take('['))
        return false;
    if (cutter.Take(']'))
        return false; // nothing to share out
    Span run{}, element{};
    do {
        if (!cutter.Value(element))
            return false;
        if (run.begin == nullptr)
            run.begin = element.begin;
        run.end = element.end;
        if (run.Size() >= kRunBytes) {
            pieces.push_back({run, true, {}});
            run = Span{};
        }
    } while (cutter.Take(','));
    if (!cutter.Take(']') || !cutter.AtEnd())
        return false;
    if (run.begin != nullptr)
        pieces.push_back({run, true, {}});
    return true;
}

// Fails for a top level that is not an object, such as an array, and for an empty object, which
// has nothing to split.
bool CutDocument(const uint8_t* bytes, size_t size, std::vector<Member>& members, std::vector<Piece>& pieces)
{
    Cutter cutter(bytes, bytes + size);
    if (!cutter.Take('{') || cutter.Take('}'))
        return false;
    do {
        Member member;
        Span value;
        if (!cutter.String(member.key) || !cutter.Take(':') || !cutter.Value(value))
            return false;
        member.firstPiece = pieces.size();
        member.isRunOfArray = value.Size() >= kSplitArrayBytes && *value.begin == '[';
        if (!member.isRunOfArray)
            pieces.push_back({value, false, {}});
        else if (!CutArrayIntoRuns(value, pieces))
            return false;
        member.pieceCount = pieces.size() - member.firstPiece;
        members.push_back(member);
    } while (cutter.Take(','));
    return cutter.Take('}') && cutter.AtEnd();
}

void ParsePiece(Piece& piece)
{
    if (!piece.wrapInArray) {
        // With exceptions turned off, a syntax error gives a discarded value, which ParseJsonSplit
        // looks for after the threads are joined.
        piece.value = Json::parse(piece.span.begin, piece.span.end, nullptr, false, false);
        return;
    }
    // A run such as 1,2 is not a JSON document by itself, so it is copied between brackets and
    // parsed as [1,2].
    std::string text;
    text.reserve(piece.span.Size() + 2);
    text += '[';
    text.append(reinterpret_cast<const char*>(piece.span.begin), piece.span.Size());
    text += ']';
    piece.value = Json::parse(text, nullptr, false, false);
}

void ParseAll(std::vector<Piece>& pieces)
{
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic counter hands out each index once, so no two threads touch the same piece,
        // and the list itself does not change size meanwhile.
        for (size_t index = next++; index < pieces.size(); index = next++)
            ParsePiece(pieces[index]);
    };
    // hardware_concurrency may return 0; the floor of 2 keeps cores - 1 from wrapping around. The
    // other subtraction needs a non-empty list, which the caller has checked.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({kMostWorkers, cores - 1, pieces.size() - 1});
    std::vector<std::thread> workers;
    for (size_t count = 0; count < helpers; ++count) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // this thread parses what is left
        }
    }
    work();
    // The helpers refer to next and pieces, so they must finish before this function returns.
    for (std::thread& worker : workers)
        worker.join();
}

Json ParseWhole(const uint8_t* bytes, size_t size)
{
    return Json::parse(bytes, bytes + size, nullptr, true, false);
}

} // namespace

Json ParseJsonSplit(const uint8_t* bytes, size_t size)
{
    std::vector<Member> members;
    std::vector<Piece> pieces;
    if (size < 2 * kSplitArrayBytes || !CutDocument(bytes, size, members, pieces) || pieces.size() < 2)
        return ParseWhole(bytes, size);
    ParseAll(pieces);
    Json document = Json::object();
    for (const Member& member : members) {
        const Json key = Json::parse(member.key.begin, member.key.end, nullptr, false, false);
        if (!key.is_string())
            return ParseWhole(bytes, size);
        Json value;
        if (member.isRunOfArray) {
            value = Json::array();
            for (size_t index = member.firstPiece; index < member.firstPiece + member.pieceCount; ++index) {
                Json& run = pieces[index].value;
                // A discarded run is not an array either, so this test also catches syntax errors.
                if (!run.is_array())
                    return ParseWhole(bytes, size);
                for (Json& element : run)
                    value.push_back(std::move(element));
            }
        } else {
            Json& whole = pieces[member.firstPiece].value;
            if (whole.is_discarded())
                return ParseWhole(bytes, size);
            value = std::move(whole);
        }
        // Assigning through the key lets the last of several equal keys win.
        document[key.get_ref<const std::string&>()] = std::move(value);
    }
    return document;
}

} // namespace KX
