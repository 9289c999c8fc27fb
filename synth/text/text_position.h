#pragma once

#include <cstdint>

namespace tolvek {

// Where a text's reader stands: the line and column (from 1, the column in characters) of
// the last character passed. LF, CR and CR LF each end a line.
class TextPosition {
public:
    void Pass(char32_t c) noexcept {
        if (c == U'\n' && after_cr_) {
            after_cr_ = false;
            return;
        }
        after_cr_ = c == U'\r';
        if (c == U'\r' || c == U'\n') {
            ++line_;
            column_ = 0;
        } else {
            ++column_;
        }
    }

    std::int64_t line() const noexcept { return line_; }
    std::int64_t column() const noexcept { return column_; }

private:
    std::int64_t line_ = 1;
    std::int64_t column_ = 0;
    bool after_cr_ = false;
};

}  // namespace tolvek
