#pragma once

namespace tolvek::cli {

// The four commands of tolvek-cli.
enum class Command { kString, kSine, kText, kPractice };

}  // namespace tolvek::cli
