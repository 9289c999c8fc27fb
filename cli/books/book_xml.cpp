/*
 * Wraps libxml2 for the book readers: two ways of parsing, and small queries that compare names
 * without prefix and case. ParseBookXml accepts well-formed XML only, while ParseBookXhtml first
 * supplies HTML's entities to the XML parser and then falls back to the HTML parser. Either
 * returns a document with a root element or throws. The nodes that the queries take and return
 * belong to that document and must not outlive it.
 */
#include "cli/books/book_xml.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "cli/books/book_error.h"

namespace tolvek::cli {

namespace {

// Entity substitution is not switched on, so references stay in the tree as nodes of their own,
// which XhtmlText reads. Messages are silenced because the returned document tells whether parsing
// worked.
constexpr int kXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// With NOIMPLIED no html or body element is added around loose markup, so a caller cannot count on
// finding a body.
constexpr int kHtmlOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                             HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes of UTF-8 text can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// After the last colon: the HTML parser keeps "epub:type" as one name.
std::string_view WithoutPrefix(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A string_view must not be built from a null pointer, and libxml2 returns null for some empty
// values, so null becomes empty here.
std::string_view NameOf(const xmlChar* name) {
    return name == nullptr ? std::string_view() : reinterpret_cast<const char*>(name);
}

// An entity of the document's own, else one of HTML's, which XHTML books use without
// declaring them (&nbsp;, &mdash;): declared in the document, so that its text is read as
// a declared one's is. Nothing is ever loaded from outside.
xmlEntityPtr DeclaredOrHtmlEntity(void* context, const xmlChar* name) {
    // The document's own declaration wins. An HTML entity added below is found here at its next
    // use.
    if (xmlEntityPtr declared = xmlSAX2GetEntity(context, name)) {
        return declared;
    }
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    const htmlEntityDesc* html = htmlEntityLookup(name);
    xmlDocPtr document = parser->myDoc;
    // An entity can only be added to an internal subset, so a document without one is given it
    // first. Null tells the parser that the name is unknown.
    if (html == nullptr || document == nullptr ||
        (document->intSubset == nullptr &&
         xmlCreateIntSubset(document, BAD_CAST "html", nullptr, nullptr) == nullptr)) {
        return nullptr;
    }
    xmlChar character[8] = {};
    // Writes the character as UTF-8 and returns its length without ending the string: &nbsp; is
    // 160, which takes two bytes, so the terminator goes to index 2.
    const int length = xmlCopyCharMultiByte(character, static_cast<int>(html->value));
    character[std::max(length, 0)] = 0;
    return xmlAddDocEntity(document, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                           character);
}

// The markup without the bracketed declarations of its DOCTYPE, which the HTML parser would
// read as text; for a document the XML parser refused.
std::string WithoutInternalSubset(const std::string& content) {
    const std::size_t doctype = content.find("<!DOCTYPE");
    if (doctype == std::string::npos) {
        return content;
    }
    // If '>' comes before '[', the DOCTYPE has no internal subset and there is nothing to cut.
    const std::size_t open = content.find_first_of("[>", doctype);
    if (open == std::string::npos || content[open] != '[') {
        return content;
    }
    const std::size_t close = content.find("]>", open);
    if (close == std::string::npos) {
        return content;
    }
    // The closing '>' is kept: "<!DOCTYPE html [...]><html>" becomes "<!DOCTYPE html ><html>".
    return content.substr(0, open) + content.substr(close + 1);
}

}  // namespace

XmlDocument ParseBookXml(const std::string& content, const std::string& book,
                         const std::string& entry) {
    XmlDocument document(xmlReadMemory(content.data(), static_cast<int>(content.size()),
                                       entry.c_str(), nullptr, kXmlOptions));
    if (!document || xmlDocGetRootElement(document.get()) == nullptr) {
        throw BookError(BookProblem::kMalformedXml, book, entry);
    }
    return document;
}

XmlDocument ParseBookXhtml(const std::string& content, const std::string& book,
                           const std::string& entry) {
    XmlDocument document;
    {
        const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(
            xmlNewParserCtxt(), &xmlFreeParserCtxt);
        if (parser) {
            // The entity handler is set on this one parser, which is why a context is created here
            // instead of calling xmlReadMemory.
            parser->sax->getEntity = DeclaredOrHtmlEntity;
            document.reset(xmlCtxtReadMemory(parser.get(), content.data(),
                                             static_cast<int>(content.size()), entry.c_str(),
                                             nullptr, kXmlOptions));
        }
    }
    // The second attempt starts again from the original content and reads it as UTF-8, whatever
    // encoding the markup declares.
    if (!document || xmlDocGetRootElement(document.get()) == nullptr) {
        const std::string loose = WithoutInternalSubset(content);
        document.reset(htmlReadMemory(loose.data(), static_cast<int>(loose.size()), entry.c_str(),
                                      "UTF-8", kHtmlOptions));
    }
    if (!document || xmlDocGetRootElement(document.get()) == nullptr) {
        throw BookError(BookProblem::kMalformedXml, book, entry);
    }
    return document;
}

std::string LocalName(const xmlNode* node) {
    return Lower(WithoutPrefix(NameOf(node->name)));
}

// The name asked for must be in lower case, since only the node's name is lowered. A null node is
// simply no match.
bool IsElement(const xmlNode* node, std::string_view name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && LocalName(node) == name;
}

std::string AttributeOf(const xmlNode* node, std::string_view name) {
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (Lower(WithoutPrefix(NameOf(attribute->name))) == name) {
            // The string is allocated by libxml2 and has to be freed here. A null result gives an
            // empty text, so an empty attribute and a missing one look the same to callers.
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            std::string text(NameOf(value));
            xmlFree(value);
            return text;
        }
    }
    return {};
}

std::string TextOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text(NameOf(content));
    xmlFree(content);
    return text;
}

// Searches depth first, testing a node before its children, so an outer match is found before one
// nested in it.
const xmlNode* FindElement(const xmlNode* node, std::string_view name) {
    if (IsElement(node, name)) {
        return node;
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (const xmlNode* found = FindElement(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tolvek::cli
