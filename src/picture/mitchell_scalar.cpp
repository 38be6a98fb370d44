// The Mitchell row kernels in plain C++ for processors without the x86-64 vector units: every
// value summed in doubles.
#if !defined(__x86_64__) && !defined(_M_X64)
#include "picture/mitchell.h"

namespace huebox {
namespace {

template <typename Value>
void vertical(const std::uint8_t* const* rows, const MitchellAxis& down, int y, std::size_t bytes,
              Value* out) {
    const double* exact = &down.exact[std::size_t(y) * std::size_t(down.stride)];
    for (std::size_t b = 0; b < bytes; ++b)
        out[b] = mitchell_exact(rows, b, exact, down.count[std::size_t(y)]);
}

void to_floats(const std::uint8_t* in, std::size_t bytes, float* out) {
    for (std::size_t b = 0; b < bytes; ++b) out[b] = in[b];
}

void horizontal(const float* in, const MitchellAxis& axis, std::uint8_t* out) {
    for (int x = 0; x < axis.to; ++x)
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] = mitchell_exact(in + 4 * axis.first[std::size_t(x)] + c, 4,
                                            &axis.exact[std::size_t(x) * std::size_t(axis.stride)],
                                            axis.count[std::size_t(x)]);
}

}  // namespace

const MitchellKernels mitchell_kernels_portable{vertical<std::uint8_t>, vertical<float>, to_floats,
                                                horizontal};
const MitchellKernels* mitchell_kernels_avx2() { return nullptr; }

}  // namespace huebox
#endif
