// SPDX-License-Identifier: GPL-3.0-or-later
#include "poly/Polynomial.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/PlatformTexts.h"
#include "platform/TextFile.h"
#include "poly/PolyTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Evaluates a polynomial, from numbers or directly from the coefficient texts, and carries those
// texts to and from the log and the coefficient file. Both evaluations run through PowerSum and
// differ only in the callback that supplies coefficient i; a fault ends in P = 0 and false, with
// the error box unless the quiet variant was called. File reading goes from bytes to lines to
// UTF-8 texts, and writing goes back through Windows-1251.
bool EvaluationFailed(Extended& P) {
    P = 0;
    MessageDlg(kPolynomialErrorMessage, mtError, {mbOK}, 0);
    return false;
}

// The power sum shared by both evaluations. getCoeff(i, c) gives coefficient i or false
// when it cannot be had.
template <class GetCoeff>
bool PowerSum(size_t count, GetCoeff getCoeff, Extended& P, Extended X, bool showFault = true) {
    if (count == 0) return false;
    auto failed = [&] {
        if (showFault) return EvaluationFailed(P);
        P = 0;
        return false;
    };
    Extended sum = 0;
    Extended power = 1;  // X^i; may overflow where only zero coefficients follow
    for (size_t i = 0; i < count; ++i) {
        Extended c = 0;
        if (!getCoeff(i, c)) return failed();
        // Skipping zeros is more than a saving: once power is infinite, 0 * power would be NaN and
        // fail the whole sum. For coefficients 1, 0, 3 at X = 2 the sum goes 1, 1, 13.
        if (c != 0) {
            const Extended term = c * power;  // the product first, then the sum
            sum = term + sum;
            // The sum needs its own test, because two finite terms can still add up to infinity.
            if (!std::isfinite(term) || !std::isfinite(sum)) return failed();
        }
        // No power is computed beyond the last coefficient; with a single coefficient X is not
        // used at all.
        if (i + 1 < count) power = power * X;
    }
    P = sum;
    return true;
}

bool ArrayPowerSum(const TD1ArrA& coeffs, Extended& P, Extended X, bool showFault) {
    return PowerSum(
        coeffs.size(),
        [&](size_t i, Extended& c) {
            c = coeffs[i];
            return true;
        },
        P, X, showFault);
}

}  // namespace

bool ListToCoefficients(const TCoeffTexts& list, TD1ArrA& coeffs) {
    coeffs.assign(list.size(), 0);
    bool allConverted = true;
    for (size_t i = 0; i < list.size(); ++i) {
        Extended c = 0;
        // The loop goes on after a refused text, so later texts are still converted and keep their
        // positions as powers.
        if (TryStrToFloat(list[i], c))
            coeffs[i] = c;
        else
            allConverted = false;
    }
    return allConverted;
}

bool PolynomialValue(const TD1ArrA& coeffs, Extended& P, Extended X) { return ArrayPowerSum(coeffs, P, X, true); }

bool PolynomialValueQuiet(const TD1ArrA& coeffs, Extended& P, Extended X) { return ArrayPowerSum(coeffs, P, X, false); }

bool ListPolynomialValue(const TCoeffTexts& list, Extended& P, Extended X) {
    return PowerSum(
        list.size(), [&](size_t i, Extended& c) { return TryStrToFloat(list[i], c); }, P, X);
}

void WriteCoefficients(const TCoeffTexts& list, TLog& log) {
    if (list.empty()) {
        log.Add(kNoPolynomialLine);
        return;
    }
    std::string line = kCoefficientsLinePrefix;
    for (size_t i = 0; i < list.size(); ++i) {
        line += 'c';
        line += IntToStr(static_cast<int>(i));
        line += '=';
        line += list[i];
        line += ";  ";
    }
    log.Add(line);
}

std::string CoefficientsToFileBytes(const TCoeffTexts& list) { return textfile::LinesToCp1251Text(list); }

TCoeffTexts CoefficientsFromFileBytes(std::string_view bytes) {
    // Splitting works on the Windows-1251 bytes, where each character is one byte, so a line break
    // cannot fall inside a character.
    TCoeffTexts list = textfile::SplitLines(bytes);
    for (auto& text : list) text = textfile::Cp1251ToUtf8(text);
    return list;
}

bool ReadCoefficientFile(const std::string& path, TCoeffTexts& list, std::string* errorText) {
    // The text ends at the first NUL: reading stops there.
    std::string bytes;
    if (!textfile::ReadFileBytes(path, bytes, errorText, true)) return false;
    try {
        // The new list is built completely before it is assigned, so an exception during the build
        // cannot leave list half filled.
        list = CoefficientsFromFileBytes(bytes);
    } catch (const std::bad_alloc&) {
        // More lines than the memory left holds: a failed read, the list as it was.
        if (errorText) *errorText = std::strerror(ENOMEM);
        return false;
    }
    return true;
}

bool WriteCoefficientFile(const std::string& path, const TCoeffTexts& list, std::string* errorText) {
    return filesave::WriteFileReplacing(path, CoefficientsToFileBytes(list), errorText);
}

std::string CoefficientFilePath(const std::string& chosenPath) {
    return textfile::WithExtension(chosenPath, kCoeffFileExt);
}

bool IsBlankText(std::string_view text) {
    // The unsigned cast matters for UTF-8: where char is signed, the bytes of Cyrillic letters are
    // negative and would count as blanks.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) > ' ') return false;
    return true;
}

std::string ProposedCoefficientFileName(const std::string& shownFileName) {
    return IsBlankText(shownFileName) ? std::string(kNewCoeffListName) : shownFileName;
}

std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CoeffLoadErrorMessage(const std::string& path) { return kCoeffLoadErrorHead + path; }

std::string CoeffSaveErrorMessage(const std::string& path) {
    return kCoeffSaveErrorHead + path + "\r\n" + kSaveFailureHint;
}
