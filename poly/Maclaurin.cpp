// SPDX-License-Identifier: GPL-3.0-or-later
#include "poly/Maclaurin.h"

// Turns the index of a function into the list of its Maclaurin coefficients, working from constant
// tables held in the same source. MaclaurinTable picks the table and says whether its entries are
// derivatives at 0 or finished coefficients; MaclaurinCoefficients then walks the entries, sending
// derivatives through TaylorCoefficient for the division by a factorial and copying finished
// coefficients as they are. The kind has to travel with the table, since nothing in the numbers
// themselves tells the two apart. No routine changes the tables or keeps state between calls, so
// the result depends on the index alone.
Extended TaylorCoefficient(std::span<const Extended> A, int k) {
    // Must come before the clamp: an empty table would make last -1, and a negative k would stay
    // negative, so in both cases the lookup at the end would read outside the table.
    if (k < 0 || A.empty()) return 0;
    // Cast to int so that the comparison with k below is between signed numbers.
    const int last = static_cast<int>(A.size()) - 1;
    // For a table of 64 entries last is 63, so k = 70 gives m = 63 and both the entry and the
    // factorial are those of 63; the factorial must follow m, not k.
    const int m = k < last ? k : last;
    Extended r = 1;  // 1/m!, each quotient rounded before the next division
    // For m = 3 r goes 1, 1/2, 1/6, and the sine entry -1 then gives -1/6. For m = 0 the loop does
    // not run and r stays 1 = 1/0!. Dividing in Extended keeps the factorial out of integer
    // arithmetic, where 13! would already exceed a 32-bit int.
    for (int j = 1; j <= m; ++j) r = r / j;
    return A[static_cast<size_t>(m)] * r;
}

// The span set here only refers to one of the constant tables, with no numbers copied, so it stays
// valid while those tables exist. For an unknown index table keeps whatever it held before, so the
// result has to be checked before table is used.
bool MaclaurinTable(int funcIndex, TMaclaurinTable& table) {
    using enum TMaclaurinKind;
    // The case numbers are the positions in the generator's choice list, so a reordered list needs
    // the same change here. Values and kind are assigned together, which keeps a kind from an
    // earlier call from staying beside a new table.
    switch (funcIndex) {
    case 0: table = {kSinDerivatives, Derivatives}; return true;
    case 1: table = {kSiDerivatives, Derivatives}; return true;
    case 2: table = {kSinXDivXDerivatives, Derivatives}; return true;
    case 3: table = {kShDerivatives, Derivatives}; return true;
    case 4: table = {kCosDerivatives, Derivatives}; return true;
    case 5: table = {kChDerivatives, Derivatives}; return true;
    case 6: table = {kExpDerivatives, Derivatives}; return true;
    // These entries are already divided by the factorial: the one at k = 3 is 1/6. Marked as
    // Derivatives it would be divided by 3! once more and come out as 1/36.
    case 7: table = {kArcSinCoefficients, Coefficients}; return true;
    // The numbers equal those of case 1 and only the kind differs. At k = 3 the entry -1/3 is the
    // arctg coefficient itself, while for the sine integral it is divided by 3! and gives -1/18.
    case 8: table = {kArcTgCoefficients, Coefficients}; return true;
    default: return false;
    }
}

// The index is looked up before coeffs is touched, which is what leaves the caller's array intact
// on failure.
bool MaclaurinCoefficients(int funcIndex, TD1ArrA& coeffs) {
    TMaclaurinTable table;
    if (!MaclaurinTable(funcIndex, table)) return false;
    // Sets the length in both directions: an array of 256 entries left from ArcSin shrinks to 64
    // for another function, so no old high powers remain. Every element kept is overwritten by the
    // loop below.
    coeffs.resize(table.Values.size());
    // k stays below the table size, so the clamp in TaylorCoefficient never acts here. Each call
    // builds its factorial anew from 1, which costs 0 + 1 + … + 63 = 2016 divisions for a table of
    // 64 entries. For exp the first results are 1, 1, 1/2, 1/6.
    for (size_t k = 0; k < table.Values.size(); ++k)
        coeffs[k] = table.Kind == TMaclaurinKind::Derivatives ? TaylorCoefficient(table.Values, static_cast<int>(k))
                                                              : table.Values[k];
    return true;
}

// ---- The tables. A quotient such as 1.0L / 3 is folded by the compiler to the Extended
// nearest to 1/3. ----

// The tables keep their rows of one period, or of one power each.
// clang-format off
// sin: 0, 1, 0, -1, ... (period 4)
const std::array<Extended, 64> kSinDerivatives = {
    0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1,
    0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1,
    0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1,
    0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1,
};

// the sine integral: (-1)^((k-1)/2) / k for odd k, 0 for even k
const std::array<Extended, 64> kSiDerivatives = {
    0, 1.0L, 0, -1.0L / 3,
    0, 1.0L / 5, 0, -1.0L / 7,
    0, 1.0L / 9, 0, -1.0L / 11,
    0, 1.0L / 13, 0, -1.0L / 15,
    0, 1.0L / 17, 0, -1.0L / 19,
    0, 1.0L / 21, 0, -1.0L / 23,
    0, 1.0L / 25, 0, -1.0L / 27,
    0, 1.0L / 29, 0, -1.0L / 31,
    0, 1.0L / 33, 0, -1.0L / 35,
    0, 1.0L / 37, 0, -1.0L / 39,
    0, 1.0L / 41, 0, -1.0L / 43,
    0, 1.0L / 45, 0, -1.0L / 47,
    0, 1.0L / 49, 0, -1.0L / 51,
    0, 1.0L / 53, 0, -1.0L / 55,
    0, 1.0L / 57, 0, -1.0L / 59,
    0, 1.0L / 61, 0, -1.0L / 63,
};

// sin(x)/x: (-1)^(k/2) / (k+1) for even k, 0 for odd k
const std::array<Extended, 64> kSinXDivXDerivatives = {
    1.0L, 0, -1.0L / 3, 0,
    1.0L / 5, 0, -1.0L / 7, 0,
    1.0L / 9, 0, -1.0L / 11, 0,
    1.0L / 13, 0, -1.0L / 15, 0,
    1.0L / 17, 0, -1.0L / 19, 0,
    1.0L / 21, 0, -1.0L / 23, 0,
    1.0L / 25, 0, -1.0L / 27, 0,
    1.0L / 29, 0, -1.0L / 31, 0,
    1.0L / 33, 0, -1.0L / 35, 0,
    1.0L / 37, 0, -1.0L / 39, 0,
    1.0L / 41, 0, -1.0L / 43, 0,
    1.0L / 45, 0, -1.0L / 47, 0,
    1.0L / 49, 0, -1.0L / 51, 0,
    1.0L / 53, 0, -1.0L / 55, 0,
    1.0L / 57, 0, -1.0L / 59, 0,
    1.0L / 61, 0, -1.0L / 63, 0,
};

// sh: 0 for even k, 1 for odd k
const std::array<Extended, 64> kShDerivatives = {
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
};

// cos: 1, 0, -1, 0, ... (period 4)
const std::array<Extended, 64> kCosDerivatives = {
    1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0,
    1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0,
    1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0,
    1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0,
};

// ch: 1 for even k, 0 for odd k
const std::array<Extended, 64> kChDerivatives = {
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
};

// exp: all 1
const std::array<Extended, 64> kExpDerivatives = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

// arctg, the coefficients themselves: (-1)^((k-1)/2) / k for odd k, the same numbers as
// the sine integral's derivatives above
const std::array<Extended, 64> kArcTgCoefficients = kSiDerivatives;

// arcsin, the coefficients themselves: (2n)! / (4^n (n!)^2 (2n+1)) at k = 2n+1, each
// rounded to 15 significant digits; every literal is read as the Extended nearest to
// that 15-digit decimal (not to the exact fraction).
const std::array<Extended, 256> kArcSinCoefficients = {
    0, 1.00000000000000e+0L, 0, 1.66666666666667e-1L,
    0, 7.50000000000000e-2L, 0, 4.46428571428571e-2L,
    0, 3.03819444444444e-2L, 0, 2.23721590909091e-2L,
    0, 1.73527644230769e-2L, 0, 1.39648437500000e-2L,
    0, 1.15518008961397e-2L, 0, 9.76160952919408e-3L,
    0, 8.39033580961682e-3L, 0, 7.31252587359885e-3L,
    0, 6.44721031188965e-3L, 0, 5.74003767084192e-3L,
    0, 5.15330968231990e-3L, 0, 4.66014348691510e-3L,
    0, 4.24090709367936e-3L, 0, 3.88096455883767e-3L,
    0, 3.56920539382593e-3L, 0, 3.29705950347348e-3L,
    0, 3.05782164925803e-3L, 0, 2.84617840110894e-3L,
    0, 2.65787063820729e-3L, 0, 2.48944867824688e-3L,
    0, 2.33809189211198e-3L, 0, 2.20147397371014e-3L,
    0, 2.07766103251817e-3L, 0, 1.96503361627728e-3L,
    0, 1.86222640640313e-3L, 0, 1.76808112051542e-3L,
    0, 1.68160939358311e-3L, 0, 1.60196327535144e-3L,
    0, 1.52841159612257e-3L, 0, 1.46032089407912e-3L,
    0, 1.39713991763025e-3L, 0, 1.33838695127518e-3L,
    0, 1.28363938762903e-3L, 0, 1.23252509850002e-3L,
    0, 1.18471525616244e-3L, 0, 1.13991833070222e-3L,
    0, 1.09787504659145e-3L, 0, 1.05835412587224e-3L,
    0, 1.02114867971063e-3L, 0, 9.86073136983331e-4L,
    0, 9.52960619742956e-4L, 0, 9.21660692183633e-4L,
    0, 8.92037423091710e-4L, 0, 8.63967712465868e-4L,
    0, 8.37339841602712e-4L, 0, 8.12052212908670e-4L,
    0, 7.88012251358206e-4L, 0, 7.65135444137165e-4L,
    0, 7.43344498795896e-4L, 0, 7.22568603352561e-4L,
    0, 7.02742774361491e-4L, 0, 6.83807281096550e-4L,
    0, 6.65707135776754e-4L, 0, 6.48391641245871e-4L,
    0, 6.31813988761910e-4L, 0, 6.15930899598475e-4L,
    0, 6.00702305042287e-4L, 0, 5.86091060117561e-4L,
    0, 5.72062687001199e-4L, 0, 5.58585144631529e-4L,
    0, 5.45628621472986e-4L, 0, 5.33165348792246e-4L,
    0, 5.21169432138513e-4L, 0, 5.09616699010401e-4L,
    0, 4.98484560941636e-4L, 0, 4.87751888453423e-4L,
    0, 4.77398897508034e-4L, 0, 4.67407046260082e-4L,
    0, 4.57758941042740e-4L, 0, 4.48438250648757e-4L,
    0, 4.39429628073144e-4L, 0, 4.30718638978008e-4L,
    0, 4.22291696221945e-4L, 0, 4.14135999868434e-4L,
    0, 4.06239482150871e-4L, 0, 3.98590756927665e-4L,
    0, 3.91179073209950e-4L, 0, 3.83994272387908e-4L,
    0, 3.77026748820190e-4L, 0, 3.70267413484946e-4L,
    0, 3.63707660421304e-4L, 0, 3.57339335716989e-4L,
    0, 3.51154708821766e-4L, 0, 3.45146445987738e-4L,
    0, 3.39307585656603e-4L, 0, 3.33631515631024e-4L,
    0, 3.28111951882555e-4L, 0, 3.22742918862199e-4L,
    0, 3.17518731192015e-4L, 0, 3.12433976627184e-4L,
    0, 3.07483500187887e-4L, 0, 3.02662389369289e-4L,
    0, 2.97965960345991e-4L, 0, 2.93389745094576e-4L,
    0, 2.88929479364479e-4L, 0, 2.84581091433330e-4L,
    0, 2.80340691588340e-4L, 0, 2.76204562280167e-4L,
    0, 2.72169148900129e-4L, 0, 2.68231051135686e-4L,
    0, 2.64387014862740e-4L, 0, 2.60633924536659e-4L,
    0, 2.56968796046961e-4L, 0, 2.53388770003360e-4L,
    0, 2.49891105423394e-4L, 0, 2.46473173794189e-4L,
    0, 2.43132453482993e-4L, 0, 2.39866524473051e-4L,
    0, 2.36673063403181e-4L, 0, 2.33549838890999e-4L,
    0, 2.30494707121242e-4L, 0, 2.27505607682008e-4L,
    0, 2.24580559632966e-4L, 0, 2.21717657790764e-4L,
    0, 2.18915069217888e-4L, 0, 2.16171029902246e-4L,
    0, 2.13483841615598e-4L, 0, 2.10851868939829e-4L,
    0, 2.08273536450785e-4L, 0, 2.05747326050136e-4L,
    0, 2.03271774436338e-4L, 0, 2.00845470706413e-4L,
    0, 1.98467054080788e-4L, 0, 1.96135211743974e-4L,
};
// clang-format on
