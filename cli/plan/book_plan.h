#pragma once

#include <vector>

#include "cli/books/book.h"
#include "cli/plan/run_plan.h"

namespace tolvek::cli {

// The parts of a book: those asked for, and a part for each chapter where the plan parts the
// book by its contents and it has more than one.
PartChoice BookParts(const PartChoice& asked, const PlannedText& text, const Book& book);

// The book's title (also as the album) and author as the tags of its files, where the
// command line gives none of its own; a WAV file takes no tags.
OutputChoice BookChoice(const OutputChoice& asked, const Book& book);

}  // namespace tolvek::cli
