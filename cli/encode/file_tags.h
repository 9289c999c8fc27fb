#pragma once

#include <string>

namespace tolvek::cli {

// What a player shows of a file and sorts it by, in UTF-8; an empty field is not written.
struct FileTags {
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;
    std::string year;
    std::string track;  // "3/12" for the third of twelve parts

    bool empty() const {
        return title.empty() && artist.empty() && album.empty() && comment.empty() &&
               year.empty() && track.empty();
    }
};

}  // namespace tolvek::cli
