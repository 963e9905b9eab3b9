#pragma once
// The solver's wide inner loops (simplex_kernels.cpp): each runs four values
// at a time where the processor has AVX2, eight where it has AVX-512, and
// gives bit for bit what the plain loop beside its caller gives. Each
// returns how far it got; the caller's plain loop does the rest, and does
// it all where the processor has neither or the switches in RevisedSimplex
// turn them off. The dispatch is inline here so that the callers in the
// other files of the solver pay no more for it than they did when the
// loops stood beside them.
#include <cstddef>
#include <vector>

#include "engine/simplex.h"

#if defined(__x86_64__) || defined(__i386__)
#define TARVO_HAVE_AVX2_KERNELS 1
#endif

namespace tarvo::engine::kernels {

#ifdef TARVO_HAVE_AVX2_KERNELS
inline bool haveAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && RevisedSimplex::wideKernels;
}

inline bool haveAvx512() {
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512 && RevisedSimplex::wideKernels && RevisedSimplex::eightWideKernels;
}

// settle(eta * fk) added to col where non-zero, then the cell cleaned.
std::size_t updateColumnAvx2(double* col, const double* eta, std::size_t m, double fk);
std::size_t updateColumnAvx512(double* col, const double* eta, std::size_t m, double fk);
// d += v * a over the cells of one basis-inverse column that are non-zero.
std::size_t addColumnAvx2(double* d, const double* col, std::size_t m, double a);
std::size_t addColumnAvx512(double* d, const double* col, std::size_t m, double a);
// d += v1 * a1, then += v2 * a2, over two basis-inverse columns at once.
std::size_t addTwoColumnsAvx512(double* d, const double* col1, double a1, const double* col2, double a2,
                                std::size_t m);
// -1.0 * (d / pivot) over a whole array.
std::size_t etaAvx512(double* eta, const double* d, std::size_t m, double pivot);
// The ratios of the ratio test and, eight positions to a byte, those not
// negative; false when the plain loop has to do them all.
bool ratiosAvx512(double* ratio, unsigned char* okBits, const double* xb, const double* d, std::size_t m,
                  double noise, double delta);
// The columns that are neither basic nor artificial, in order.
std::size_t candidatesAvx512(int* out, const char* basic, const char* artificial, std::size_t n);
// x = (x where it counts, else 0) + (eta * xr where both count, else 0).
std::size_t newValuesAvx512(double* x, const double* eta, std::size_t m, double xr, bool xrCounts);
// Raw multipliers (unsettled sums) of the listed columns, each over `rows`.
std::size_t dualsAvx2(double* dualRaw, const double* binv, std::size_t m, const int* cols, std::size_t count,
                      const std::vector<int>& rows, const std::vector<double>& cb);
// settle() over a whole array, up to the first value beyond its fast range.
std::size_t settleAvx2(double* v, std::size_t n);
std::size_t settleAvx512(double* v, std::size_t n);

// Eight-wide where there is AVX-512, then four-wide for what is left.
inline std::size_t updateColumnWide(double* col, const double* eta, std::size_t m, double fk) {
    std::size_t j = haveAvx512() ? updateColumnAvx512(col, eta, m, fk) : 0;
    return j + updateColumnAvx2(col + j, eta + j, m - j, fk);
}

inline std::size_t addColumnWide(double* d, const double* col, std::size_t m, double a) {
    std::size_t i = haveAvx512() ? addColumnAvx512(d, col, m, a) : 0;
    return i + addColumnAvx2(d + i, col + i, m - i, a);
}
#endif

// settle() over a whole array, as wide as the processor goes.
inline void settleAll(double* v, std::size_t n) {
    std::size_t i = 0;
#ifdef TARVO_HAVE_AVX2_KERNELS
    if (haveAvx512()) i = settleAvx512(v, n);
    if (haveAvx2()) i += settleAvx2(v + i, n - i);
#endif
    for (; i < n; ++i) v[i] = settle(v[i]);
}

}  // namespace tarvo::engine::kernels
