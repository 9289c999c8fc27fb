/*
 * Reads whitespace-separated words from a file or, for "-", from standard input, keeping their
 * order and any duplicates.
 */
#include "cli/word_list.h"

#include <fstream>
#include <iostream>

#include "cli/i18n.h"
#include "cli/text_input.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

std::vector<std::string> ReadWordList(const std::string& path) {
    CheckTextInput(path);
    std::ifstream file;
    if (path != "-") {
        file.open(path, std::ios::binary);
    }
    std::istream& list = path == "-" ? std::cin : file;
    std::vector<std::string> words;
    std::string word;
    while (list >> word) {
        words.push_back(word);
    }
    // Reaching the end sets only the eof and fail bits; bad means that a read itself failed.
    if (list.bad()) {
        ThrowIoErrorFromErrno(path);
    }
    if (words.empty()) {
        throw JobRefusedError(Tr("The word list holds no word."));
    }
    return words;
}

}  // namespace tolvek::cli
