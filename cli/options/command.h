#pragma once

namespace tolvek::cli {

// The five commands of tolvek-cli.
enum class Command { kString, kSine, kText, kPractice, kPlay };

}  // namespace tolvek::cli
