/*
 * Finds out what a book consists of before its text is read. ReadPackage collects the encrypted
 * entries, follows the container to the package file, and turns the package's manifest and spine
 * into entry names. ResolveLink does the path work for the manifest, the encryption list and the
 * table of contents alike, so names from these sources can be compared with each other. A book
 * without a usable reading order ends in a BookError.
 */
#include "cli/books/book_package.h"

#include <map>
#include <sstream>

#include "cli/books/book_error.h"
#include "cli/books/book_xml.h"

namespace tolvek::cli {

namespace {

constexpr const char* kContainer = "META-INF/container.xml";
constexpr const char* kEncryption = "META-INF/encryption.xml";

// Gives -1 for a character that is no hex digit, which PercentDecoded takes as the sign to leave
// the text alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%41" gives 4 * 16 + 1 = 65, the letter A. An incomplete or invalid escape, as in "100%" or
// "%zz", is kept as it stands.
std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded.push_back(
                static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Steps to the second digit; the loop's own increment then moves past it.
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// "a/./b/../c" as "a/c"; a ".." above the archive's root stays at the root.
std::string Normalized(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        // Empty parts come from a leading or doubled slash; dropping them gives one spelling for
        // each path.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string joined;
    for (const std::string& each : parts) {
        joined += (joined.empty() ? "" : "/") + each;
    }
    return joined;
}

// The slash is kept so that a name can be appended directly: "OEBPS/content.opf" gives "OEBPS/",
// and an entry at the root gives an empty folder.
std::string FolderOf(const std::string& entry) {
    const std::size_t slash = entry.rfind('/');
    return slash == std::string::npos ? std::string() : entry.substr(0, slash + 1);
}

// The first element of that name below root, its text with spaces trimmed.
std::string MetadataText(const xmlNode* root, std::string_view name) {
    const xmlNode* element = FindElement(root, name);
    if (element == nullptr) {
        return {};
    }
    const std::string text = TextOf(element);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // A blank text leaves first at npos; substr would throw for such a start, so the test comes
    // first.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string PackagePath(BookArchive& archive) {
    if (!archive.Has(kContainer)) {
        throw BookError(BookProblem::kNoContainer, archive.book(), kContainer);
    }
    const XmlDocument container =
        ParseBookXml(archive.Read(kContainer), archive.book(), kContainer);
    // The first rootfile counts. Its full-path is used as written, neither decoded nor normalized,
    // and must match an entry exactly.
    const xmlNode* rootfile = FindElement(xmlDocGetRootElement(container.get()), "rootfile");
    const std::string path = rootfile != nullptr ? AttributeOf(rootfile, "full-path") : "";
    if (path.empty() || !archive.Has(path)) {
        throw BookError(BookProblem::kNoPackage, archive.book(), path);
    }
    return path;
}

// Only collects names and refuses nothing: ReadContents raises kEncrypted when it is about to read
// one of them. A book without the encryption file gives an empty set.
std::set<std::string> EncryptedEntries(BookArchive& archive) {
    std::set<std::string> entries;
    if (!archive.Has(kEncryption)) {
        return entries;
    }
    const XmlDocument encryption =
        ParseBookXml(archive.Read(kEncryption), archive.book(), kEncryption);
    // Every cipher reference names an entry relative to the archive's root.
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(encryption.get())};
    // An explicit stack takes the place of recursion. It visits siblings last to first, which does
    // not matter because the result is a set.
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (IsElement(node, "cipherreference")) {
            entries.insert(ResolveLink("", AttributeOf(node, "uri")).entry);
        }
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            pending.push_back(child);
        }
    }
    return entries;
}

}  // namespace

// The link is split at '#' before decoding, so an escaped "%23" stays part of the path. From
// "OEBPS/text/ch1.xhtml", "../notes.xhtml#n%201" gives the entry "OEBPS/notes.xhtml" and the
// fragment "n 1"; a bare "#n2" stays in the document it was written in.
BookLink ResolveLink(const std::string& from, const std::string& href) {
    const std::size_t hash = href.find('#');
    const std::string path = href.substr(0, hash);
    BookLink link;
    link.entry = path.empty() ? from : Normalized(FolderOf(from) + PercentDecoded(path));
    if (hash != std::string::npos) {
        link.fragment = PercentDecoded(href.substr(hash + 1));
    }
    return link;
}

BookPackage ReadPackage(BookArchive& archive) {
    BookPackage package;
    package.encrypted = EncryptedEntries(archive);
    const std::string path = PackagePath(archive);
    const XmlDocument opf = ParseBookXml(archive.Read(path), archive.book(), path);
    const xmlNode* root = xmlDocGetRootElement(opf.get());
    if (const xmlNode* metadata = FindElement(root, "metadata")) {
        package.title = MetadataText(metadata, "title");
        package.author = MetadataText(metadata, "creator");
        package.language = MetadataText(metadata, "language");
    }
    struct Item {
        std::string entry;
        std::string media_type;
    };
    std::map<std::string, Item> manifest;
    if (const xmlNode* items = FindElement(root, "manifest")) {
        for (const xmlNode* item = items->children; item != nullptr; item = item->next) {
            if (!IsElement(item, "item")) {
                continue;
            }
            // Manifest links count from the package file's folder, not from the archive's root.
            const Item entry{ResolveLink(path, AttributeOf(item, "href")).entry,
                             AttributeOf(item, "media-type")};
            const std::string properties = " " + AttributeOf(item, "properties") + " ";
            if (properties.find(" nav ") != std::string::npos) {
                package.navigation = entry.entry;
            }
            if (entry.media_type == "application/x-dtbncx+xml") {
                package.ncx = entry.entry;
            }
            // For a repeated id, emplace keeps the first item.
            manifest.emplace(AttributeOf(item, "id"), entry);
        }
    }
    const xmlNode* spine = FindElement(root, "spine");
    if (spine == nullptr) {
        throw BookError(BookProblem::kNoSpine, archive.book(), path);
    }
    // The spine's toc attribute outranks the NCX found by media type; an id the manifest does not
    // know leaves that one in place.
    if (const std::string toc = AttributeOf(spine, "toc"); !toc.empty() && manifest.count(toc)) {
        package.ncx = manifest.at(toc).entry;
    }
    for (const xmlNode* itemref = spine->children; itemref != nullptr; itemref = itemref->next) {
        if (!IsElement(itemref, "itemref")) {
            continue;
        }
        // The id has to be in the manifest. Whether the archive holds the entry it leads to is not
        // checked here.
        const auto item = manifest.find(AttributeOf(itemref, "idref"));
        if (item == manifest.end()) {
            throw BookError(BookProblem::kMissingDocument, archive.book(),
                            AttributeOf(itemref, "idref"));
        }
        package.spine.push_back(item->second.entry);
    }
    // A spine element that lists nothing is treated like a missing one, so a returned package has
    // at least one document.
    if (package.spine.empty()) {
        throw BookError(BookProblem::kNoSpine, archive.book(), path);
    }
    return package;
}

}  // namespace tolvek::cli
