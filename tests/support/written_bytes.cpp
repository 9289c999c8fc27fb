/*
 * Reads the file back only after CloseOutput, so the bytes are those of a finished file.
 */
#include "written_bytes.h"

#include "file_bytes.h"

namespace tolvek::test {

std::string WrittenBytes(const std::string& path, const std::function<void(WaveWriter&)>& write) {
    WaveWriter writer;
    writer.CreateOutput(path);
    write(writer);
    writer.CloseOutput();
    return ReadFileBytes(path);
}

}  // namespace tolvek::test
