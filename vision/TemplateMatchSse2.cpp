// The template search kernels on SSE2, which every x86-64 processor has: four positions per
// comparison.

#include "vision/TemplateMatchScan.h"

#include <algorithm>
#include <bit>
#include <emmintrin.h>

namespace spw::scan {
namespace sse2 {

#define SPW_SIMD_TARGET

struct Lanes {
    using Reg = __m128i;
    static constexpr int Count = 4;
    static constexpr unsigned AllLanes = 0xFu;

    static Reg load(const Pixel* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
    static Reg splat(Pixel p) { return _mm_set1_epi32(static_cast<int>(p)); }
    static Reg zero() { return _mm_setzero_si128(); }
    // All ones in each lane whose pixel lies within the bounds: clamping it changes nothing.
    static Reg within(Reg pixels, Reg low, Reg high) {
        return _mm_cmpeq_epi32(_mm_max_epu8(_mm_min_epu8(pixels, high), low), pixels);
    }
    static Reg bitAnd(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg bitOr(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg add(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg greater(Reg a, Reg b) { return _mm_cmpgt_epi32(a, b); }
    // One bit per lane, from its top bit.
    static unsigned bits(Reg m) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m)));
    }
};

#include "vision/TemplateMatchKernels.inc"

#undef SPW_SIMD_TARGET

} // namespace sse2

const Kernels& sse2Kernels() {
    static const Kernels kernels{"sse2", sse2::findExact, sse2::findPartial, sse2::countSampleHits};
    return kernels;
}

} // namespace spw::scan
