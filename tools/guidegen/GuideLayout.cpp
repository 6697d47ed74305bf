/*
 * Turns guide blocks into pages in two stages that share one set of faces and margins. PageSetter
 * measures words on a tiny image surface, wraps them and gives each line a page and a baseline;
 * DrawPage later puts those lines on the context it is handed without wrapping again.
 * WriteGuidePdf runs DrawPage over a PDF surface that streams into a string. Both stages set fonts
 * through UseFace, since a line drawn with other metrics than it was measured with could miss the
 * right margin.
 */
#include "GuideLayout.h"

#include <cairo-pdf.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace GuideGen {

namespace {

// Margins in points: lines run from x = 64 to about 531.3 and from y = 72 to about 769.9.
constexpr double kLeft = 64;
constexpr double kRight = kPageWidth - 64;
constexpr double kTop = 72;
constexpr double kBottom = kPageHeight - 72;
constexpr double kListIndent = 16;
// A list item leaves 2 points below itself, so these 5 bring the gap before a paragraph to the 7
// that a paragraph leaves.
constexpr double kAfterListSpace = 5;
constexpr const char* kFooterTitle = "Velmora User Guide";
// The PDF's dates are fixed: a rebuild of the same text must give the same bytes.
constexpr const char* kFixedDate = "2026-01-01T00:00:00Z";

struct Face {
    const char* family;
    cairo_font_weight_t weight;
    double size;
    double leading;      // distance of baselines
    double spaceBefore;
    double spaceAfter;
};

Face FaceOf(FaceRole role)
{
    switch (role) {
    case FaceRole::Title: return {"DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 24, 30, 0, 14};
    case FaceRole::Heading: return {"DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 14, 19, 16, 4};
    case FaceRole::Body: return {"DejaVu Sans", CAIRO_FONT_WEIGHT_NORMAL, 10.5, 15, 0, 7};
    case FaceRole::Footer: return {"DejaVu Sans Condensed", CAIRO_FONT_WEIGHT_NORMAL, 8.5, 11, 0, 0};
    }
    return {"DejaVu Sans", CAIRO_FONT_WEIGHT_NORMAL, 10.5, 15, 0, 7};
}

void UseFace(cairo_t* cr, FaceRole role)
{
    const Face face = FaceOf(role);
    cairo_select_font_face(cr, face.family, CAIRO_FONT_SLANT_NORMAL, face.weight);
    cairo_set_font_size(cr, face.size);
    // Unhinted metrics measure alike on the measuring image and on the PDF page.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Measures in the face set last on the context, so UseFace must come first.
double Advance(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Runs of blanks count as one separator, so wrapped lines get single spaces whatever the source
// had.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Sets blocks in order, with m_y as the cursor on the last page. One page exists from construction
// on, so back() is valid while setting, and an empty guide still gives one page with a footer.
class PageSetter {
public:
    PageSetter()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), m_cr(cairo_create(m_surface))
    {
        m_pages.emplace_back();
    }
    ~PageSetter()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // A copy would destroy the same cairo handles a second time.
    PageSetter(const PageSetter&) = delete;
    PageSetter& operator=(const PageSetter&) = delete;

    void Set(const std::vector<GuideBlock>& blocks)
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const GuideBlock& block = blocks[i];
            if (block.kind == BlockKind::Heading) {
                // This may start a new page, so it runs before the heading is recorded; the
                // outline then names the page the heading is on.
                KeepWithNext(i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
                m_pages.back().headings.push_back(block.text);
            }
            SetBlock(block);
        }
    }

    // Moves the pages out, so it must be the last call on a setter.
    std::vector<SetPage> Pages() { return std::move(m_pages); }

private:
    static FaceRole RoleOf(BlockKind kind)
    {
        switch (kind) {
        case BlockKind::Title: return FaceRole::Title;
        case BlockKind::Heading: return FaceRole::Heading;
        default: return FaceRole::Body;
        }
    }

    // A word joins the line while the joined text still fits the width. A word wider than that is
    // not split and starts a line of its own; empty text gives no lines.
    std::vector<std::string> Wrap(const GuideBlock& block, double width)
    {
        UseFace(m_cr, RoleOf(block.kind));
        std::vector<std::string> lines;
        std::string line;
        for (const std::string& word : Words(block.text)) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && Advance(m_cr, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    }

    // A heading moves to the next page with the first two lines of what follows it.
    void KeepWithNext(const GuideBlock* next)
    {
        const Face face = FaceOf(FaceRole::Heading);
        // Before a paragraph of two or more lines this comes to 16 + 19 + 4 + 2 * 15 = 69 points,
        // so the heading moves once m_y is past about 700.9.
        double needed = face.spaceBefore + face.leading + face.spaceAfter;
        if (next != nullptr)
            needed += FaceOf(RoleOf(next->kind)).leading * std::min<size_t>(2, Wrap(*next, kRight - kLeft).size());
        if (m_y + needed > kBottom)
            NewPage();
    }

    void NewPage()
    {
        m_pages.emplace_back();
        m_y = kTop;
    }

    void SetBlock(const GuideBlock& block)
    {
        const FaceRole role = RoleOf(block.kind);
        const Face face = FaceOf(role);
        const bool item = block.kind == BlockKind::ListItem;
        const double x = item ? kLeft + kListIndent : kLeft;
        // Space before a block is dropped at the top of a page. After a list a heading gets 2 + 16
        // + 5 = 23 points, as it does after a paragraph with 7 + 16.
        if (m_y > kTop)
            m_y += face.spaceBefore + (m_afterList && !item ? kAfterListSpace : 0);
        m_afterList = item;
        const std::vector<std::string> lines = Wrap(block, kRight - x);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Tested for each line, so a long block runs on over several pages.
            if (m_y + face.leading > kBottom)
                NewPage();
            m_y += face.leading;
            // m_y is now the bottom of the line's slot. The first body line of a page takes m_y
            // from 72 to 87 and gets its baseline at 87 - (15 - 10.5) = 82.5.
            m_pages.back().lines.push_back({role, x, m_y - (face.leading - face.size), lines[i], item && i == 0});
        }
        m_y += item ? 2 : face.spaceAfter;
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::vector<SetPage> m_pages;
    double m_y = kTop;
    bool m_afterList = false;
};

// The rule and the text lie 52 and 40 points above the page's lower edge, inside the 72 point
// margin that the set lines keep free.
void DrawFooter(cairo_t* cr, int pageNumber, int pageCount)
{
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.61);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, kLeft, kPageHeight - 52);
    cairo_line_to(cr, kRight, kPageHeight - 52);
    cairo_stroke(cr);
    UseFace(cr, FaceRole::Footer);
    cairo_move_to(cr, kLeft, kPageHeight - 40);
    cairo_show_text(cr, kFooterTitle);
    const std::string number = "Page " + std::to_string(pageNumber) + " of " + std::to_string(pageCount);
    // Starting at the right margin less the text's width makes page numbers of different lengths
    // end at the same x.
    cairo_move_to(cr, kRight - Advance(cr, number), kPageHeight - 40);
    cairo_show_text(cr, number.c_str());
}

void DrawLine(cairo_t* cr, const SetLine& line)
{
    UseFace(cr, line.role);
    if (line.role == FaceRole::Body)
        cairo_set_source_rgb(cr, 0.10, 0.11, 0.13);
    else
        cairo_set_source_rgb(cr, 0.62, 0.32, 0.08); // the oscillators' accent, darkened for paper
    if (line.bullet) {
        // The bullet hangs in the indent at x = 68, while the item's lines start at 80.
        cairo_move_to(cr, kLeft + 4, line.baseline);
        cairo_show_text(cr, "\xE2\x80\xA2");
    }
    cairo_move_to(cr, line.x, line.baseline);
    cairo_show_text(cr, line.text.c_str());
    if (line.role == FaceRole::Title) {
        cairo_set_line_width(cr, 2);
        // The title's slot ends 30 - 24 = 6 points below the baseline, so the rule lies 4 points
        // into the 14 left after it.
        cairo_move_to(cr, kLeft, line.baseline + 10);
        cairo_line_to(cr, kRight, line.baseline + 10);
        cairo_stroke(cr);
    }
}

// Receives the PDF in chunks; closure is the string in WriteGuidePdf, which must live until the
// surface is finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<SetPage> LayOutGuide(const std::vector<GuideBlock>& blocks)
{
    PageSetter setter;
    setter.Set(blocks);
    return setter.Pages();
}

const char* FamilyOf(FaceRole role)
{
    // The pointer is to a string literal, so it outlives the temporary Face.
    return FaceOf(role).family;
}

void DrawPage(cairo_t* cr, const SetPage& page, int pageNumber, int pageCount)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const SetLine& line : page.lines)
        DrawLine(cr, line);
    DrawFooter(cr, pageNumber, pageCount);
    cairo_restore(cr);
}

std::string WriteGuidePdf(const std::vector<SetPage>& pages)
{
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kFooterTitle);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "Varn");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Velmora");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, kFixedDate);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, kFixedDate);
    cairo_t* cr = cairo_create(surface);
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        // Outline targets count pages from 1, while i counts from 0.
        for (const std::string& heading : pages[i].headings)
            cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, heading.c_str(),
                                          ("page=" + std::to_string(i + 1)).c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
        DrawPage(cr, pages[i], i + 1, count);
        cairo_show_page(cr);
    }
    // A cairo context keeps its error and ignores later drawing, so one check after the loop
    // covers the pages. It must be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing sends the rest of the PDF through AppendBytes, so bytes is complete only after
    // this call.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("the guide's PDF failed: ") + cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : finished));
    return bytes;
}

} // namespace GuideGen
