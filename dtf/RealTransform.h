// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Discrete Fourier transforms of real Extended data, by FFTW in long double precision.
// Plans are made with FFTW_ESTIMATE, long ones in a fixed number of parts for FFTW's
// threads (run on the program's own), so that a transform of a given length gives the same
// bits from run to run, whatever the cores and whatever else runs beside it; plans are made
// and destroyed under one lock (FFTW's planner is not thread-safe), transforms run
// outside it. The last plan of each direction is kept for the next transform of the same
// length. Long even lengths are transformed in four steps (FFTW's plans of two lengths near
// the square root of L / 2, twiddle factors by the program's own kernel, rows and columns
// side by side on every core): planned in milliseconds where FFTW's plan of the whole length
// takes about 40 ns a sample on one core.

#include <complex>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/Extended.h"

using TComplexExt = std::complex<Extended>;

// F_n = sum over k < L of f_k e^(-2 pi i n k / L), for n = 0 .. L/2, L = f.size() >= 1
// (FFTW's forward real transform; f is read only). F is resized to L/2 + 1. With
// prepareBackward the plan of the backward transform of the same length is made while
// this one runs. False when the work memory cannot be had.
bool RealForwardTransform(std::span<Extended> f, std::vector<TComplexExt>& F, bool prepareBackward = false);

// Where the forward transform in place leaves F_n in its array: the pair at At(n), in the
// order of n, or for the four steps (n1 != 0) at n2 (n mod n1) + n / n1 below L/2, where
// their last step leaves it.
struct TSpectrumOrder {
    size_t n1 = 0, n2 = 0, M = 0;
    size_t At(size_t n) const { return n1 == 0 || n == M ? n : n2 * (n % n1) + n / n1; }
};

// The same transform in place: work holds the L samples in its first L values and has room
// for L/2 + 1 pairs (work.size() >= 2 (L/2 + 1)); on return F_n is the pair at order.At(n).
// The four steps need no other array; FFTW's plan of the whole length a spectrum beside
// the samples, copied into work in order. The same bits as RealForwardTransform.
bool RealForwardTransformInPlace(std::span<Extended> work, size_t L, TSpectrumOrder& order,
                                 bool prepareBackward = false);

// s_k = Re X_0 + 2 Re sum over 0 < n < X.size() of X_n e^(2 pi i n k / L), for k < L =
// s.size() (FFTW's backward transform, without a 1/L factor, of the Hermitian sequence
// that starts with X and is zero up to L/2). X.size() must not exceed (L + 1) / 2, so that
// no coefficient sits at L/2 for even L; X is used as work space (its values are lost).
// False when the work memory cannot be had.
bool RealBackwardTransform(std::vector<TComplexExt>& X, std::span<Extended> s);

// The same transform with X_n = X(n) for n < count (count <= (L + 1) / 2; zero above), X
// called side by side on the machine's cores, each n once: the same bits as the transform of
// the array of those values. Where the transform takes the four steps it forms them in s
// itself, with no array of the coefficients beside it (s is then written as it goes, and
// holds no result when false is returned); otherwise the array is made for it.
using TCoefficientOf = std::function<TComplexExt(size_t n)>;
bool RealBackwardTransform(const TCoefficientOf& X, size_t count, std::span<Extended> s);

// Makes and keeps the plans of both directions for length L beforehand (on any thread),
// so that the transforms of that length that follow find them made; nothing when there is
// no memory for them. The transforms give the same bits with or without it.
void PrepareTransforms(size_t L);

// Whether transforms of length L take the four steps: even lengths from 2^19 on whose half
// has a divisor near its square root (n1 <= sqrt(L / 2) <= n2 <= 64 n1, n1 >= 16).
bool TransformsInFourSteps(size_t L);

// Sets the length from which the four steps are taken (0: the default, 2^19) and returns
// the one before; the kept plans are dropped. For tests, which check the four steps at
// lengths whose exact transforms are quick to know.
size_t SetFourStepLength(size_t L);

// Work memory of the transforms per sample, for the run's memory guard: the samples and
// their transform, and the two kept plans (their twiddle factors, about one complex
// number per sample, where FFTW plans the whole length; the four steps' take a few
// hundred kilobytes at most).
inline constexpr size_t kTransformBytesPerPoint = sizeof(Extended) + sizeof(TComplexExt) / 2 + sizeof(TComplexExt);
