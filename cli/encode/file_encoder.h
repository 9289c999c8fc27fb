#pragma once

#include "wave/sample_sink.h"

namespace tolvek::cli {

// An encoder writing one file: it takes samples, and Close ends its stream and the file,
// raising what failed.
class FileEncoder : public SampleSink {
public:
    virtual void Close() = 0;
};

}  // namespace tolvek::cli
