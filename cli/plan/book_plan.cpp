/*
 * Derives a book's parts and tags from its contents, adding to copies of what the command line
 * asked for and replacing none of it.
 */
#include "cli/plan/book_plan.h"

namespace tolvek::cli {

PartChoice BookParts(const PartChoice& asked, const PlannedText& text, const Book& book) {
    PartChoice parts = asked;
    if (text.parted_by_contents && book.chapters.size() > 1) {
        for (const BookChapter& chapter : book.chapters) {
            parts.starts.push_back({chapter.start, chapter.title});
        }
    }
    return parts;
}

OutputChoice BookChoice(const OutputChoice& asked, const Book& book) {
    OutputChoice choice = asked;
    if (choice.format == OutputFormat::Wav) {
        return choice;
    }
    FileTags& tags = choice.encoder.tags;
    for (const auto& [tag, value] :
         {std::pair{&tags.title, &book.title}, std::pair{&tags.album, &book.title},
          std::pair{&tags.artist, &book.author}}) {
        // A tag the command line gave is not empty and stays; a book without an author leaves the
        // artist empty.
        if (tag->empty()) {
            *tag = *value;
        }
    }
    return choice;
}

}  // namespace tolvek::cli
