// The template search kernels on AVX2: eight positions per comparison. Only the functions marked
// with the target attribute use AVX2, so nothing here runs unless the processor has it
// (supportedKernels asks); everything else in this file stays plain x86-64.

#include "vision/TemplateMatchScan.h"

#include <algorithm>
#include <bit>
#include <immintrin.h>

namespace spw::scan {
namespace avx2 {

#define SPW_SIMD_TARGET __attribute__((target("avx2")))

struct Lanes {
    using Reg = __m256i;
    static constexpr int Count = 8;
    static constexpr unsigned AllLanes = 0xFFu;

    SPW_SIMD_TARGET static Reg load(const Pixel* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
    }
    SPW_SIMD_TARGET static Reg splat(Pixel p) { return _mm256_set1_epi32(static_cast<int>(p)); }
    SPW_SIMD_TARGET static Reg zero() { return _mm256_setzero_si256(); }
    // All ones in each lane whose pixel lies within the bounds: clamping it changes nothing.
    SPW_SIMD_TARGET static Reg within(Reg pixels, Reg low, Reg high) {
        return _mm256_cmpeq_epi32(_mm256_max_epu8(_mm256_min_epu8(pixels, high), low), pixels);
    }
    SPW_SIMD_TARGET static Reg bitAnd(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    SPW_SIMD_TARGET static Reg bitOr(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    SPW_SIMD_TARGET static Reg add(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    SPW_SIMD_TARGET static Reg greater(Reg a, Reg b) { return _mm256_cmpgt_epi32(a, b); }
    // One bit per lane, from its top bit.
    SPW_SIMD_TARGET static unsigned bits(Reg m) {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
    }
};

#include "vision/TemplateMatchKernels.inc"

#undef SPW_SIMD_TARGET

} // namespace avx2

const Kernels& avx2Kernels() {
    static const Kernels kernels{"avx2", avx2::findExact, avx2::findPartial, avx2::countSampleHits};
    return kernels;
}

} // namespace spw::scan
