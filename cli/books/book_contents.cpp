/*
 * Flattens a book's table of contents into one list of titles and links. ReadContents takes the
 * navigation document when it holds a toc nav and otherwise the NCX, and hands the parsed subtree
 * to a recursive walk that appends to a shared vector. Links are resolved against the file they
 * stand in, so that they name entries from the archive's root.
 */
#include "cli/books/book_contents.h"

#include <sstream>

#include "cli/books/book_error.h"
#include "cli/books/book_xml.h"

namespace tolvek::cli {

namespace {

// Extraction splits at white space, so "  Chapter\n  1 " becomes "Chapter 1"; a blank text gives
// an empty title.
std::string Words(const std::string& text) {
    std::istringstream stream(text);
    std::string joined;
    std::string word;
    while (stream >> word) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

// Called before the entry is read and parsed, so that encrypted bytes are reported as encryption
// and not as malformed XML.
void CheckReadable(const BookPackage& package, const std::string& entry, const std::string& book) {
    if (package.encrypted.count(entry) != 0) {
        throw BookError(BookProblem::kEncrypted, book, entry);
    }
}

// The toc nav's links, in document order.
void NavigationLinks(const xmlNode* node, const std::string& from,
                     std::vector<ContentsEntry>& entries) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (IsElement(child, "a") && !AttributeOf(child, "href").empty()) {
            entries.push_back(
                {Words(TextOf(child)), ResolveLink(from, AttributeOf(child, "href"))});
            // The title already holds the link's whole text, so nothing below it is visited. An
            // anchor without an href is descended into instead.
            continue;
        }
        NavigationLinks(child, from, entries);
    }
}

const xmlNode* TocNav(const xmlNode* node) {
    // The attribute may list several words; the added spaces make "landmarks toc" match while
    // "toc-brief" does not.
    if (IsElement(node, "nav") &&
        (" " + AttributeOf(node, "type") + " ").find(" toc ") != std::string::npos) {
        return node;
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (const xmlNode* found = TocNav(child)) {
            return found;
        }
    }
    return nullptr;
}

void NcxPoints(const xmlNode* node, const std::string& from, std::vector<ContentsEntry>& entries) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (!IsElement(child, "navpoint")) {
            continue;
        }
        const xmlNode* label = FindElement(child, "navlabel");
        const xmlNode* content = nullptr;
        // Only direct children count, so that a point without content of its own does not take the
        // target of a point nested in it.
        for (const xmlNode* part = child->children; part != nullptr; part = part->next) {
            if (IsElement(part, "content")) {
                content = part;
                break;
            }
        }
        if (label != nullptr && content != nullptr) {
            entries.push_back(
                {Words(TextOf(label)), ResolveLink(from, AttributeOf(content, "src"))});
        }
        // Runs even for a point that was not listed, so that its nested points are kept.
        NcxPoints(child, from, entries);
    }
}

}  // namespace

std::vector<ContentsEntry> ReadContents(BookArchive& archive, const BookPackage& package) {
    std::vector<ContentsEntry> entries;
    if (!package.navigation.empty() && archive.Has(package.navigation)) {
        CheckReadable(package, package.navigation, archive.book());
        const XmlDocument navigation =
            ParseBookXhtml(archive.Read(package.navigation), archive.book(), package.navigation);
        // A toc nav settles the matter even if it has no links; the NCX is tried only when there
        // is no such nav.
        if (const xmlNode* toc = TocNav(xmlDocGetRootElement(navigation.get()))) {
            NavigationLinks(toc, package.navigation, entries);
            return entries;
        }
    }
    if (!package.ncx.empty() && archive.Has(package.ncx)) {
        CheckReadable(package, package.ncx, archive.book());
        const XmlDocument ncx =
            ParseBookXml(archive.Read(package.ncx), archive.book(), package.ncx);
        if (const xmlNode* map = FindElement(xmlDocGetRootElement(ncx.get()), "navmap")) {
            NcxPoints(map, package.ncx, entries);
        }
    }
    return entries;
}

}  // namespace tolvek::cli
