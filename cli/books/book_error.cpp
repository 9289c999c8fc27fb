/*
 * Builds the message of a BookError: the problem picks a translated sentence, the detail fills its
 * gap, and the result is set into a common frame for the base class. The parts are kept as well,
 * so that a caller can tell problems apart without reading the text.
 */
#include "cli/books/book_error.h"

#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

// The problem decides what detail means: mostly an entry's name, but for kNotAnArchive the words
// shown in brackets.
std::string ProblemText(BookProblem problem, const std::string& detail) {
    switch (problem) {
        case BookProblem::kNotAnArchive:
            return Format(Tr("it is not an EPUB's zip archive, or a damaged one (%s)"),
                          detail.c_str());
        case BookProblem::kDamagedEntry:
            return Format(Tr("its entry \"%s\" is damaged and cannot be unpacked"), detail.c_str());
        case BookProblem::kEncrypted:
            return Format(Tr("its content is encrypted (DRM), as META-INF/encryption.xml says "
                             "of \"%s\"; only a book without DRM can be keyed"),
                          detail.c_str());
        case BookProblem::kNoContainer:
            return Format(Tr("it has no %s, which names an EPUB's package"), detail.c_str());
        case BookProblem::kNoPackage:
            return Format(Tr("META-INF/container.xml names no package the book holds (\"%s\")"),
                          detail.c_str());
        case BookProblem::kMalformedXml:
            return Format(Tr("\"%s\" is not well-formed XML"), detail.c_str());
        case BookProblem::kNoSpine:
            return Format(Tr("the package \"%s\" has no reading order (spine)"), detail.c_str());
        case BookProblem::kMissingDocument:
            return Format(Tr("the document \"%s\" of its reading order is missing"),
                          detail.c_str());
        case BookProblem::kTooLarge:
            // The shift by 20 turns bytes into MiB, so the limit of 256 << 20 bytes reads as "256"
            // and the message follows the constant.
            return Format(Tr("it unpacks to more than %s MiB (at \"%s\"): a zip bomb, or a book "
                             "larger than tolvek-cli reads"),
                          std::to_string(kBookUnpackLimit >> 20).c_str(), detail.c_str());
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return detail;
}

}  // namespace

BookError::BookError(BookProblem problem, const std::string& book, const std::string& detail)
    : TolvekError(Format(Tr("The book cannot be read: %s."), ProblemText(problem, detail).c_str())),
      problem_(problem),
      book_(book),
      detail_(detail) {}

}  // namespace tolvek::cli
