#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace tolvek::cli {

// A parsed document of a book, freed with it.
struct XmlFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlFree>;

// The package, container and NCX files: XML, no network, no entities expanded beyond
// libxml2's own limits; BookError kMalformedXml names entry where it is not XML.
XmlDocument ParseBookXml(const std::string& content, const std::string& book,
                         const std::string& entry);

// A content document: XHTML as XML, else, as readers take the HTML entities (&nbsp;) and
// the loose markup that real books hold, by the HTML parser.
XmlDocument ParseBookXhtml(const std::string& content, const std::string& book,
                           const std::string& entry);

// An element's name without its namespace's prefix, in lower case as HTML is.
std::string LocalName(const xmlNode* node);

// Whether node is an element of that local name.
bool IsElement(const xmlNode* node, std::string_view name);

// The value of the attribute of that local name (whatever its namespace), else empty.
std::string AttributeOf(const xmlNode* node, std::string_view name);

// All text below node, as it stands.
std::string TextOf(const xmlNode* node);

// The first element of that local name at or below node, in document order; null if none.
const xmlNode* FindElement(const xmlNode* node, std::string_view name);

}  // namespace tolvek::cli
