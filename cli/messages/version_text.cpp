/*
 * Joins the program's name and version with the translated licence notice, with no line end after
 * the last line, so whoever prints it adds one.
 */
#include "cli/messages/version_text.h"

#include "cli/messages/i18n.h"

namespace tolvek::cli {

std::string VersionText(const std::string& program, const std::string& version) {
    return program + " " + version + "\n" +
           Tr("License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace tolvek::cli
