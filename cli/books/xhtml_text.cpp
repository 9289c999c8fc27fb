/*
 * Flattens parsed documents into one growing text and notes the offset at which documents and
 * identified elements begin. Gaps are not written when a block starts or ends: Break and Walk only
 * record them, and Words writes them ahead of the next visible character. Adjoining blocks thus
 * share one gap, and the text neither starts nor ends with a line end. Here() works out the next
 * word's offset from the same pending state, so it has to change together with Words.
 */
#include "cli/books/xhtml_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cli/books/book_xml.h"

namespace tolvek::cli {

namespace {

// Elements whose content is never read aloud.
constexpr std::array<std::string_view, 12> kSkipped = {"head",   "script", "style",    "img",
                                                       "svg",    "math",   "audio",    "video",
                                                       "object", "map",    "noscript", "template"};

// Blocks that stand apart from what is around them by a blank line.
constexpr std::array<std::string_view, 24> kParagraphs = {
    "p",       "h1",      "h2",     "h3",     "h4",    "h5",  "h6",     "div",
    "section", "article", "header", "footer", "aside", "nav", "figure", "blockquote",
    "pre",     "table",   "ul",     "ol",     "dl",    "hr",  "main",   "address"};

// Blocks on a line of their own.
constexpr std::array<std::string_view, 6> kLines = {"li", "tr",         "dt",
                                                    "dd", "figcaption", "caption"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// CR LF, as the window's texts have it: a word gap in either charset.
constexpr std::string_view kLineEnd = "\r\n";

// Between the cells of a table's row.
constexpr std::string_view kCellSeparator = ", ";

// Only ASCII white space counts; the bytes of a UTF-8 no-break space are kept as text.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

void XhtmlText::Append(const std::string& entry, const xmlDoc* document) {
    entry_ = entry;
    // The gap is requested before the offset is taken, so that Start points at the first word:
    // after 100 characters, two line ends of two characters put it at 104.
    Break(2);
    starts_.emplace(entry, Here());
    const xmlNode* root = xmlDocGetRootElement(document);
    const xmlNode* body = FindElement(root, "body");
    // Markup without a body element is walked from its root, so that fragments are read too.
    Walk(body != nullptr ? body : root, false);
    Break(2);
}

std::size_t XhtmlText::Start(const std::string& entry, const std::string& fragment) const {
    const auto found = starts_.find(fragment.empty() ? entry : entry + "#" + fragment);
    // An element at the very end may have been noted behind a gap that was never written; min
    // brings such an offset back to the end of the text.
    return found == starts_.end() ? std::string::npos : std::min(found->second, text_.size());
}

std::size_t XhtmlText::Here() const {
    // Words writes no gap ahead of the first word, so none is counted here.
    if (text_.empty()) {
        return 0;
    }
    if (pending_line_ends_ == 0 && cell_pending_) {
        return text_.size() + kCellSeparator.size();
    }
    return text_.size() + kLineEnd.size() * static_cast<std::size_t>(pending_line_ends_);
}

void XhtmlText::DropTrailingSpace() {
    // A line end or a cell's comma takes the place of the space before it, so that Here() is
    // where the next word will stand.
    while (!text_.empty() && text_.back() == ' ') {
        text_.pop_back();
    }
}

void XhtmlText::Break(int line_ends) {
    DropTrailingSpace();
    // The larger request wins and requests are not added up: the end of one paragraph and the
    // start of the next ask for 2 each and give one blank line.
    pending_line_ends_ = std::max(pending_line_ends_, line_ends);
    cell_pending_ = false;
}

void XhtmlText::Words(std::string_view words, bool preformatted) {
    for (const char c : words) {
        // Line feeds count only in preformatted text. Several in a row still give one line end,
        // and the indentation after them is dropped with the pending gap.
        if (preformatted && c == '\n') {
            Break(1);
            continue;
        }
        const bool space = IsSpace(c);
        if (text_.empty() && space) {
            continue;
        }
        if (pending_line_ends_ > 0 || cell_pending_) {
            // Space next to a pending gap is swallowed; the first visible character makes the gap
            // real.
            if (space) {
                continue;
            }
            if (!text_.empty() && pending_line_ends_ == 0) {
                text_.append(kCellSeparator);
            }
            for (int k = 0; !text_.empty() && k < pending_line_ends_; ++k) {
                text_.append(kLineEnd);
            }
            pending_line_ends_ = 0;
            cell_pending_ = false;
        }
        if (space) {
            // Looks at the text written so far and not at this run of words, so that spaces on
            // both sides of an inline tag also merge into one.
            if (!text_.empty() && text_.back() != ' ' && text_.back() != '\n') {
                text_.push_back(' ');
            }
            continue;
        }
        text_.push_back(c);
    }
}

void XhtmlText::Walk(const xmlNode* node, bool preformatted) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        // An entity's reference holds the entity's text, as the parser read it.
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
            child->type == XML_ENTITY_REF_NODE) {
            Words(TextOf(child), preformatted);
            continue;
        }
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        const std::string name = LocalName(child);
        // Skipped elements are not entered and their ids are not noted, so Start finds nothing for
        // a link to them.
        if (OneOf(kSkipped, name)) {
            continue;
        }
        if (name == "br") {
            Break(1);
            continue;
        }
        // Inline elements get 0 and leave no gap: "<b>a</b>b" reads "ab".
        const int line_ends = OneOf(kParagraphs, name) ? 2 : OneOf(kLines, name) ? 1 : 0;
        const bool cell = name == "td" || name == "th";
        if (line_ends > 0) {
            // A separator needs a cell with text before it on the same line. The row's own break
            // keeps the first cell free of one, and an empty middle cell adds no second: cells
            // "a", "" and "b" read "a, b".
            Break(line_ends);
        } else if (cell && !text_.empty() && pending_line_ends_ == 0 && text_.back() != '\n') {
            DropTrailingSpace();
            cell_pending_ = true;
        }
        // Noted after the element's gap is set and before its content, so the offset is that of
        // its first word. For a repeated id the first place is kept.
        for (const char* id_name : {"id", "name"}) {
            if (const std::string id = AttributeOf(child, id_name); !id.empty()) {
                starts_.emplace(entry_ + "#" + id, Here());
            }
        }
        Walk(child, preformatted || name == "pre");
        // The closing break also parts the block from bare text that follows it in the same
        // parent.
        if (line_ends > 0) {
            Break(line_ends);
        }
    }
}

}  // namespace tolvek::cli
