/*
 * Checks the plain text drawn from XHTML pages: ParseBookXhtml makes a tree of a page, XhtmlText
 * appends the tree's text, and the result is compared whole. TextOf wraps a body in a page with a
 * title and a style, so an exact match also shows that neither gets into the text. Two documents
 * appended to one XhtmlText check the positions Start gives, and an empty document checks the
 * error.
 */
#include "cli/books/xhtml_text.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/books/book_error.h"
#include "cli/books/book_xml.h"

namespace tolvek::cli {
namespace {

std::string TextOf(const std::string& body) {
    const std::string page =
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title>"
        "<style>p { color: red }</style></head><body>" +
        body + "</body></html>";
    XhtmlText text;
    // The parsed tree is held by a temporary that ends with this statement, so text() below must
    // work without it.
    text.Append("c.xhtml", ParseBookXhtml(page, "b.epub", "c.xhtml").get());
    return text.text();
}

TEST(XhtmlTextTest, BlocksListsTablesAndEntitiesReadAsMeant) {
    struct Case {
        std::string body;
        std::string text;
    };
    // Runs of white space fold to one space, but a newline inside pre becomes a line end. A br or
    // the next li starts a new line, while headings and paragraphs are set apart by a blank one.
    // An empty p adds no blank line of its own.
    const Case cases[] = {
        {"<h1>One</h1><p>Two  words\n here.</p>", "One\r\n\r\nTwo words here."},
        {"<p>a<br/>b</p>", "a\r\nb"},
        {"<ul><li>x</li><li>y <b>z</b></li></ul>", "x\r\ny z"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><th>3</th><td>4</td></tr></table>",
         "1, 2\r\n3, 4"},
        {"<p>a<script>var x = 1;</script><img src=\"i.png\" alt=\"pic\"/>b</p>", "ab"},
        {"<p>&lt;tag&gt; &amp; &#233;</p>", "<tag> & \xC3\xA9"},
        {"<pre>line 1\nline 2</pre>", "line 1\r\nline 2"},
        {"<p>x</p><p></p><div><p>y</p></div>", "x\r\n\r\ny"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(c.body), c.text) << c.body;
    }
}

// The expected literal is split after the A0 byte because b is a hex digit and would be read as
// part of the escape.
TEST(XhtmlTextTest, HtmlEntitiesOfLooseMarkupAreDecodedToo) {
    // &nbsp; is no XML entity: the HTML parser takes the document.
    EXPECT_EQ(TextOf("<p>a&nbsp;b</p>"),
              "a\xC2\xA0"
              "b");
}

// The text of a whole page, its prolog and DOCTYPE included.
std::string TextOfPage(const std::string& prolog, const std::string& body) {
    XhtmlText text;
    const std::string page = prolog +
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title>"
                             "</head><body>" +
                             body + "</body></html>";
    text.Append("c.xhtml", ParseBookXhtml(page, "b.epub", "c.xhtml").get());
    return text.text();
}

// A book's own entities and HTML's read as their text whatever the DOCTYPE declares, nothing
// is loaded from outside, and the declarations themselves are never text.
TEST(XhtmlTextTest, EntitiesOfTheDocumentAndOfHtmlReadWhateverItsDoctype) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    struct Case {
        std::string prolog;
        std::string body;
        std::string text;
    };
    // An external entity reads as nothing, hence AB. In the last case a is 10 characters and each
    // entity after it is ten times the one before, so h would be 100 million; its reference stays
    // in the text as written.
    const Case cases[] = {
        {xml + "<!DOCTYPE html [\n  <!ENTITY nbsp \"&#160;\">\n]>\n",
         "<p>DARK&nbsp;NIGHT &mdash; SHE</p>", "DARK\xC2\xA0NIGHT \xE2\x80\x94 SHE"},
        {xml + "<!DOCTYPE html [<!ENTITY me \"PARIS\">]>", "<p>CQ &me; DE</p>", "CQ PARIS DE"},
        {xml + "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
               "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
         "<p>CQ&hellip; &eacute;</p>", "CQ\xE2\x80\xA6 \xC3\xA9"},
        {xml + "<!DOCTYPE html [<!ENTITY host SYSTEM \"file:///etc/passwd\">]>", "<p>A&host;B</p>",
         "AB"},
        // Too many expansions: the XML parser refuses, the HTML parser reads the body alone.
        {xml + "<!DOCTYPE html [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;"
               "&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;"
               "&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
               "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
               "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>",
         "<p>CQ &h; DE</p>", "CQ &h; DE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOfPage(c.prolog, c.body), c.text) << c.prolog;
    }
}

TEST(XhtmlTextTest, StartsOfDocumentsAndIdsLeadToTheirText) {
    XhtmlText text;
    text.Append("a.xhtml",
                ParseBookXhtml("<html><body><p>first</p></body></html>", "b", "a.xhtml").get());
    text.Append("b.xhtml", ParseBookXhtml("<html><body><p>second</p><h2 id=\"s\">third</h2>"
                                          "</body></html>",
                                          "b", "b.xhtml")
                               .get());
    // Comparing to the end of the text pins each position exactly: the blank line between blocks
    // comes before it, so b.xhtml starts at 5 + 4 = 9 and its heading at 9 + 6 + 4 = 19.
    EXPECT_EQ(text.text().substr(text.Start("a.xhtml")), "first\r\n\r\nsecond\r\n\r\nthird");
    EXPECT_EQ(text.text().substr(text.Start("b.xhtml")), "second\r\n\r\nthird");
    EXPECT_EQ(text.text().substr(text.Start("b.xhtml", "s")), "third");
    EXPECT_EQ(text.Start("c.xhtml"), std::string::npos);
    EXPECT_EQ(text.Start("b.xhtml", "none"), std::string::npos);
}

TEST(XhtmlTextTest, AnUnreadableDocumentIsNamed) {
    try {
        ParseBookXhtml("", "b.epub", "c.xhtml");
        // Without this a parse that throws nothing would pass the test.
        FAIL();
    } catch (const BookError& error) {
        EXPECT_EQ(error.problem(), BookProblem::kMalformedXml);
        EXPECT_NE(std::string(error.what()).find("c.xhtml"), std::string::npos);
    }
}

}  // namespace
}  // namespace tolvek::cli
