#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <libxml/tree.h>

namespace tolvek::cli {

// The plain text of a book's content documents, one after another, as a listener should hear
// it: the words of each block with single spaces, a line end (CR LF) after a line break, a list's
// item or a table's row (its cells joined by ", "), a blank line around a heading, a
// paragraph and every other block; scripts, styles, images and the head left out. Entities
// are the parser's, decoded already. Where each document and each element with an id begins
// is kept, for the table of contents.
class XhtmlText {
public:
    // Appends the body of document, known by its entry name in the book.
    void Append(const std::string& entry, const xmlDoc* document);

    // Where the text of entry begins, or of its element with the id fragment; npos where
    // the book has no such document or element.
    std::size_t Start(const std::string& entry, const std::string& fragment = {}) const;

    const std::string& text() const noexcept { return text_; }

private:
    void Walk(const xmlNode* node, bool preformatted);
    void Words(std::string_view words, bool preformatted);
    void Break(int line_ends);
    void DropTrailingSpace();
    std::size_t Here() const;

    std::string text_;
    int pending_line_ends_ = 0;
    bool cell_pending_ = false;
    std::string entry_;
    std::map<std::string, std::size_t> starts_;  // "entry" and "entry#id"
};

}  // namespace tolvek::cli
