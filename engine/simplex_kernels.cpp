// The solver's wide inner loops: the AVX2 and AVX-512 forms of the sums,
// updates and settlings that the basis inverse, the pricing and the ratio
// test run over whole columns. They sit apart from the method itself
// because each brings its own intrinsics and processor switches, and every
// one must give bit for bit what the plain loop beside its caller gives.
#include "engine/simplex_kernels.h"

#ifdef TARVO_HAVE_AVX2_KERNELS
#include <immintrin.h>

namespace tarvo::engine::kernels {
namespace {

__attribute__((target("avx2"))) inline __m256d absolute(__m256d v) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
}

// Lanes of the eight from position i that lie before m: the last, partial
// group runs through the same operations with the lanes beyond m masked off.
inline __mmask8 lanesFrom(std::size_t i, std::size_t m) {
    return m - i >= 8 ? static_cast<__mmask8>(0xFF) : static_cast<__mmask8>((1u << (m - i)) - 1u);
}

}  // namespace

// The inner loops below run four values at a time where the processor has
// AVX2. Every lane does the same IEEE operations in the same order as the
// plain loop (multiply, round, divide, compare), so results are identical;
// a term that the plain loop passes by is added as +0.0, which changes no
// sum here (no partial sum is ever -0.0).

// settle(eta * fk) added to col where non-zero, then the cell cleaned.
__attribute__((target("avx2"))) std::size_t updateColumnAvx2(double* col, const double* eta, std::size_t m,
                                                             double fk) {
    const __m256d f = _mm256_set1_pd(fk);
    const __m256d scale = _mm256_set1_pd(1e10);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d tol = _mm256_set1_pd(kTol);
    const __m256d zero = _mm256_setzero_pd();
    std::size_t j = 0;
    for (; j + 4 <= m; j += 4) {
        const __m256d x = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(eta + j), f), scale);
        const __m256d negative = _mm256_cmp_pd(x, zero, _CMP_LT_OQ);
        const __m256d down = _mm256_round_pd(_mm256_add_pd(x, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m256d up = _mm256_round_pd(_mm256_sub_pd(x, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m256d u = _mm256_div_pd(_mm256_blendv_pd(down, up, negative), scale);
        const __m256d add = _mm256_and_pd(u, _mm256_cmp_pd(absolute(u), tol, _CMP_GT_OQ));
        const __m256d v = _mm256_add_pd(_mm256_loadu_pd(col + j), add);
        _mm256_storeu_pd(col + j, _mm256_and_pd(v, _mm256_cmp_pd(absolute(v), tol, _CMP_NLT_UQ)));
    }
    return j;
}

// d += v * a over the cells of one basis-inverse column that are non-zero.
__attribute__((target("avx2"))) std::size_t addColumnAvx2(double* d, const double* col, std::size_t m, double a) {
    const __m256d va = _mm256_set1_pd(a);
    const __m256d tol = _mm256_set1_pd(kTol);
    std::size_t i = 0;
    for (; i + 4 <= m; i += 4) {
        const __m256d v = _mm256_loadu_pd(col + i);
        const __m256d term = _mm256_and_pd(_mm256_mul_pd(v, va), _mm256_cmp_pd(absolute(v), tol, _CMP_GT_OQ));
        _mm256_storeu_pd(d + i, _mm256_add_pd(_mm256_loadu_pd(d + i), term));
    }
    return i;
}

// The same two loops eight values at a time where the processor has
// AVX-512: the same operations lane by lane, so the same results.
__attribute__((target("avx512f"))) std::size_t updateColumnAvx512(double* col, const double* eta, std::size_t m,
                                                                  double fk) {
    const __m512d f = _mm512_set1_pd(fk);
    const __m512d scale = _mm512_set1_pd(1e10);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d tol = _mm512_set1_pd(kTol);
    const __m512d zero = _mm512_setzero_pd();
    for (std::size_t j = 0; j < m; j += 8) {
        const __mmask8 lanes = lanesFrom(j, m);
        const __m512d x = _mm512_mul_pd(_mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, eta + j), f), scale);
        const __mmask8 negative = _mm512_cmp_pd_mask(x, zero, _CMP_LT_OQ);
        const __m512d down = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_add_pd(x, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d up = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_sub_pd(x, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m512d u = _mm512_div_pd(_mm512_mask_blend_pd(negative, down, up), scale);
        const __m512d add = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(u), tol, _CMP_GT_OQ), u);
        const __m512d v = _mm512_add_pd(_mm512_maskz_loadu_pd(lanes, col + j), add);
        _mm512_mask_storeu_pd(col + j, lanes, _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(v), tol, _CMP_NLT_UQ), v));
    }
    return m;
}

__attribute__((target("avx512f"))) std::size_t addColumnAvx512(double* d, const double* col, std::size_t m, double a) {
    const __m512d va = _mm512_set1_pd(a);
    const __m512d tol = _mm512_set1_pd(kTol);
    for (std::size_t i = 0; i < m; i += 8) {
        const __mmask8 lanes = lanesFrom(i, m);
        const __m512d v = _mm512_maskz_loadu_pd(lanes, col + i);
        const __m512d term =
            _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(v), tol, _CMP_GT_OQ), _mm512_mul_pd(v, va));
        _mm512_mask_storeu_pd(d + i, lanes, _mm512_add_pd(_mm512_maskz_loadu_pd(lanes, d + i), term));
    }
    return m;
}

// -1.0 * (d / pivot) over a whole array.
__attribute__((target("avx512f"))) std::size_t etaAvx512(double* eta, const double* d, std::size_t m, double pivot) {
    const __m512d p = _mm512_set1_pd(pivot);
    const __m512d minusOne = _mm512_set1_pd(-1.0);
    for (std::size_t i = 0; i < m; i += 8) {
        const __mmask8 lanes = lanesFrom(i, m);
        _mm512_mask_storeu_pd(eta + i, lanes,
                              _mm512_mul_pd(minusOne, _mm512_maskz_div_pd(lanes, _mm512_maskz_loadu_pd(lanes, d + i), p)));
    }
    return m;
}

// d += v1 * a1, then += v2 * a2, over two basis-inverse columns at once:
// each cell gets its two terms in the same order as one column after the
// other would give them.
__attribute__((target("avx512f"))) std::size_t addTwoColumnsAvx512(double* d, const double* col1, double a1,
                                                                   const double* col2, double a2, std::size_t m) {
    const __m512d va1 = _mm512_set1_pd(a1);
    const __m512d va2 = _mm512_set1_pd(a2);
    const __m512d tol = _mm512_set1_pd(kTol);
    for (std::size_t i = 0; i < m; i += 8) {
        const __mmask8 lanes = lanesFrom(i, m);
        const __m512d v1 = _mm512_maskz_loadu_pd(lanes, col1 + i);
        const __m512d v2 = _mm512_maskz_loadu_pd(lanes, col2 + i);
        const __m512d t1 =
            _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(v1), tol, _CMP_GT_OQ), _mm512_mul_pd(v1, va1));
        const __m512d t2 =
            _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(v2), tol, _CMP_GT_OQ), _mm512_mul_pd(v2, va2));
        _mm512_mask_storeu_pd(d + i, lanes, _mm512_add_pd(_mm512_add_pd(_mm512_maskz_loadu_pd(lanes, d + i), t1), t2));
    }
    return m;
}

// The ratios of the ratio test: for every position whose direction entry
// is above `noise`, settle(x / d) where x counts and 0 where it does not.
// False (nothing to use) when a quotient lies beyond the plain settling's
// fast range, which then does them all. okBits gets, eight positions to a
// byte, the positions whose ratio is also not negative (>= 0 or within
// delta of 0).
__attribute__((target("avx512f"))) bool ratiosAvx512(double* ratio, unsigned char* okBits, const double* xb,
                                                    const double* d, std::size_t m, double noise, double delta) {
    const __m512d within = _mm512_set1_pd(delta);
    const __m512d scale = _mm512_set1_pd(1e10);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d tol = _mm512_set1_pd(kTol);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d huge = _mm512_set1_pd(9.0e18);
    const __m512d limit = _mm512_set1_pd(noise);
    for (std::size_t i = 0; i < m; i += 8) {
        const __mmask8 lanes = lanesFrom(i, m);
        const __m512d dv = _mm512_maskz_loadu_pd(lanes, d + i);
        const __m512d xv = _mm512_maskz_loadu_pd(lanes, xb + i);
        const __mmask8 eligible = _mm512_cmp_pd_mask(dv, limit, _CMP_GT_OQ) & lanes;
        const __mmask8 counts = _mm512_cmp_pd_mask(_mm512_abs_pd(xv), tol, _CMP_GT_OQ) & eligible;
        const __m512d x = _mm512_mul_pd(_mm512_maskz_div_pd(counts, xv, dv), scale);
        if ((_mm512_cmp_pd_mask(_mm512_abs_pd(x), huge, _CMP_NLT_UQ) & counts) != 0) return false;
        const __mmask8 negative = _mm512_cmp_pd_mask(x, zero, _CMP_LT_OQ);
        const __m512d down = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_add_pd(x, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d up = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_sub_pd(x, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m512d u = _mm512_div_pd(_mm512_mask_blend_pd(negative, down, up), scale);
        const __mmask8 keep = _mm512_cmp_pd_mask(_mm512_abs_pd(u), tol, _CMP_NLT_UQ) & counts;
        const __m512d r = _mm512_maskz_mov_pd(keep, u);
        _mm512_mask_storeu_pd(ratio + i, eligible, r);
        const __mmask8 notNegative =
            _mm512_cmp_pd_mask(r, zero, _CMP_GE_OQ) | _mm512_cmp_pd_mask(_mm512_abs_pd(r), within, _CMP_LT_OQ);
        okBits[i / 8] = static_cast<unsigned char>(notNegative & eligible);
    }
    return true;
}

// The columns that are neither basic nor artificial, in order, sixteen
// columns a step; returns how many (the last partial step is left over).
__attribute__((target("avx512f"))) std::size_t candidatesAvx512(int* out, const char* basic, const char* artificial,
                                                                std::size_t n) {
    std::size_t c = 0;
    const __m512i step = _mm512_set1_epi32(16);
    __m512i index = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (std::size_t k = 0; k + 16 <= n; k += 16) {
        const __m128i taken = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(basic + k)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(artificial + k)));
        const auto open = static_cast<__mmask16>(_mm_movemask_epi8(_mm_cmpeq_epi8(taken, _mm_setzero_si128())));
        _mm512_mask_compressstoreu_epi32(out + c, open, index);
        c += static_cast<std::size_t>(__builtin_popcount(open));
        index = _mm512_add_epi32(index, step);
    }
    return c;
}

// x = (x where it counts, else 0) + (eta * xr where both count, else 0).
__attribute__((target("avx512f"))) std::size_t newValuesAvx512(double* x, const double* eta, std::size_t m, double xr,
                                                               bool xrCounts) {
    const __m512d tol = _mm512_set1_pd(kTol);
    const __m512d vxr = _mm512_set1_pd(xr);
    const __mmask8 termLanes = xrCounts ? static_cast<__mmask8>(0xFF) : static_cast<__mmask8>(0);
    for (std::size_t i = 0; i < m; i += 8) {
        const __mmask8 lanes = lanesFrom(i, m);
        const __m512d xv = _mm512_maskz_loadu_pd(lanes, x + i);
        const __m512d ev = _mm512_maskz_loadu_pd(lanes, eta + i);
        const __m512d old = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(xv), tol, _CMP_GT_OQ), xv);
        const __m512d term =
            _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(ev), tol, _CMP_GT_OQ) & termLanes, _mm512_mul_pd(ev, vxr));
        _mm512_mask_storeu_pd(x + i, lanes, _mm512_add_pd(old, term));
    }
    return m;
}

// Raw multipliers (unsettled sums) of the listed columns, four at a time,
// each summed over `rows` in order.
__attribute__((target("avx2"))) std::size_t dualsAvx2(double* dualRaw, const double* binv, std::size_t m,
                                                      const int* cols, std::size_t count, const std::vector<int>& rows,
                                                      const std::vector<double>& cb) {
    const __m256d tol = _mm256_set1_pd(kTol);
    std::size_t p = 0;
    for (; p + 4 <= count; p += 4) {
        const double* c0 = binv + static_cast<std::size_t>(cols[p]) * m;
        const double* c1 = binv + static_cast<std::size_t>(cols[p + 1]) * m;
        const double* c2 = binv + static_cast<std::size_t>(cols[p + 2]) * m;
        const double* c3 = binv + static_cast<std::size_t>(cols[p + 3]) * m;
        __m256d s = _mm256_setzero_pd();
        for (int j : rows) {
            const __m256d v = _mm256_set_pd(c3[j], c2[j], c1[j], c0[j]);
            const __m256d term = _mm256_mul_pd(_mm256_set1_pd(cb[static_cast<std::size_t>(j)]), v);
            s = _mm256_sub_pd(s, _mm256_and_pd(term, _mm256_cmp_pd(absolute(v), tol, _CMP_GT_OQ)));
        }
        alignas(32) double out[4];
        _mm256_store_pd(out, s);
        for (int l = 0; l < 4; ++l) dualRaw[cols[p + static_cast<std::size_t>(l)]] = out[l];
    }
    return p;
}

// settle() over a whole array.
__attribute__((target("avx2"))) std::size_t settleAvx2(double* v, std::size_t n) {
    const __m256d scale = _mm256_set1_pd(1e10);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d tol = _mm256_set1_pd(kTol);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d huge = _mm256_set1_pd(9.0e18);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d x = _mm256_mul_pd(_mm256_loadu_pd(v + i), scale);
        // Values beyond the plain loop's fast range take the plain loop.
        if (_mm256_movemask_pd(_mm256_cmp_pd(absolute(x), huge, _CMP_NLT_UQ)) != 0) break;
        const __m256d negative = _mm256_cmp_pd(x, zero, _CMP_LT_OQ);
        const __m256d down = _mm256_round_pd(_mm256_add_pd(x, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m256d up = _mm256_round_pd(_mm256_sub_pd(x, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m256d u = _mm256_div_pd(_mm256_blendv_pd(down, up, negative), scale);
        _mm256_storeu_pd(v + i, _mm256_and_pd(u, _mm256_cmp_pd(absolute(u), tol, _CMP_NLT_UQ)));
    }
    return i;
}

__attribute__((target("avx512f"))) std::size_t settleAvx512(double* v, std::size_t n) {
    const __m512d scale = _mm512_set1_pd(1e10);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d tol = _mm512_set1_pd(kTol);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d huge = _mm512_set1_pd(9.0e18);
    std::size_t i = 0;
    for (; i < n; i += 8) {
        const __mmask8 lanes = lanesFrom(i, n);
        const __m512d x = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, v + i), scale);
        // Values beyond the plain loop's fast range take the plain loop.
        if (_mm512_cmp_pd_mask(_mm512_abs_pd(x), huge, _CMP_NLT_UQ) != 0) return i;
        const __mmask8 negative = _mm512_cmp_pd_mask(x, zero, _CMP_LT_OQ);
        const __m512d down = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_add_pd(x, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __m512d up = _mm512_mask_roundscale_pd(x, 0xFF, _mm512_sub_pd(x, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m512d u = _mm512_div_pd(_mm512_mask_blend_pd(negative, down, up), scale);
        _mm512_mask_storeu_pd(v + i, lanes, _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(_mm512_abs_pd(u), tol, _CMP_NLT_UQ), u));
    }
    return n;
}

}  // namespace tarvo::engine::kernels

#endif
