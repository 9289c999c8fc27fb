#pragma once

#include <string>

namespace tolvek::cli {

// What stands at an output's path before it is written.
enum class TargetKind {
    File,  // a regular file, or nothing yet in a folder that exists: replaced when complete
    // A device, a pipe, a socket, a dangling link, or a name in /dev or /proc such as
    // /dev/stdout whatever it leads to: written straight through.
    Special,
};

// Looks at the output's path and its folder: refuses (JobRefusedError) an empty name, a
// folder that does not exist or is no folder, and a target that is a folder itself.
TargetKind CheckOutputTarget(const std::string& path);

// Whether path is a pipe or a socket, where nothing written can be written again.
bool IsStream(const std::string& path);

// Whether path stands for a device or a stream rather than a file: a pipe or a socket, or a
// name that leads into /dev or /proc, where no files of the user's belong beside it.
bool IsDeviceOrStream(const std::string& path);

// The path a rename must replace: the file a symbolic link points to, else path itself.
std::string ReplacedPath(const std::string& path);

}  // namespace tolvek::cli
