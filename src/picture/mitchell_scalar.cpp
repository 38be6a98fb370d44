// The Mitchell row kernels in plain C++ for processors without the x86-64 vector units: every
// value summed in doubles.
#if !defined(__x86_64__) && !defined(_M_X64)
#include "picture/mitchell.h"

namespace huebox {
namespace {

// Only a finished target row's values are summed: from its source rows, in doubles.
void vertical(const std::uint8_t* const*, int, std::size_t bytes, const MitchellTap* taps, int n,
              const MitchellAxis& down) {
    for (int i = 0; i < n; ++i) {
        const MitchellTap& t = taps[i];
        if (!t.last) continue;
        const double* exact = mitchell_exact_weights(down, t.y);
        for (std::size_t b = 0; b < bytes; ++b)
            t.sums[b] = mitchell_exact(t.rows, b, exact, down.count[std::size_t(t.y)]);
    }
}

void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    for (std::size_t b = 0; b < bytes; ++b) out[b] = in[b];
}

void horizontal(const float* in, const MitchellAxis& axis, std::uint8_t* out) {
    for (int x = 0; x < axis.to; ++x)
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] =
                mitchell_exact(in + 4 * axis.first[std::size_t(x)] + c, 4,
                               mitchell_exact_weights(axis, x), axis.count[std::size_t(x)]);
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{1, vertical, to_floats, horizontal, nullptr};
const MitchellKernels* mitchell_kernels_avx2() { return nullptr; }

}  // namespace huebox
#endif
