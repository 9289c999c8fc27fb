#pragma once

#include <soxr.h>

#include "cli/process/library_structure.h"

namespace tolvek::cli {

// What libsoxr is told of the samples it resamples: their types in and out and a gain.
using ResamplerSamples = ParameterStructure<&soxr_create, 4>;

// 16-bit integers in, doubles out, at unit gain: the fields as libsoxr's own maker of the
// structure sets them for these two types, the reserved ones zero.
inline ResamplerSamples Int16InDoublesOut() {
    ResamplerSamples samples{};
    samples.itype = SOXR_INT16_I;
    samples.otype = SOXR_FLOAT64_I;
    samples.scale = 1;
    return samples;
}

}  // namespace tolvek::cli
