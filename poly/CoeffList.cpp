// SPDX-License-Identifier: GPL-3.0-or-later
#include "poly/CoeffList.h"

#include <limits>
#include <utility>

#include "numtext/NumberText.h"
#include "platform/MemoryRoom.h"
#include "platform/TextFile.h"
#include "poly/Maclaurin.h"
#include "poly/PolyTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

// What an item costs in the window's list box, measured with the window's load (peak memory
// over the empty program, 10^6 lines): about 200 bytes of the toolkit's own item, its data
// and the model's row, and 24 of the string list it is made from; its text in UTF-16 comes
// on top. Rounded up, so that a list near the edge is refused rather than half made.
constexpr long double kListBytesPerItem = 256;
// The toolkit cannot fail cleanly when memory runs out while it makes the items: room for
// the list, with a margin for the rest of the program, is checked first.
constexpr long double kListMemoryMargin = 1.25L;

}  // namespace

TCoeffTexts SplitPastedCoefficients(std::string_view text) {
    TCoeffTexts texts;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';' && text[i] != '\r' && text[i] != '\n') continue;
        size_t from = start, to = i;
        while (from < to && blank(text[from])) ++from;
        while (to > from && blank(text[to - 1])) --to;
        if (to > from) texts.emplace_back(text.substr(from, to - from));
        start = i + 1;
    }
    return texts;
}

long long FirstPastedNonNumber(const TCoeffTexts& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        Extended value = 0;
        if (!TryStrToFloat(texts[i], value)) return static_cast<long long>(i);
    }
    return -1;
}

bool CoefficientListFits(const TCoeffTexts& texts) {
    if (texts.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;  // the box's rows
    long double bytes = 0;
    for (const auto& text : texts) bytes += kListBytesPerItem + 2.0L * static_cast<long double>(text.size());
    const long double room = memoryroom::MemoryRoomBytes();
    return room < 0 || bytes * kListMemoryMargin <= room;
}

bool LoadCoefficientFileTexts(const std::string& path, TCoeffTexts& list, std::string& shownFileName) {
    TCoeffTexts texts;
    if (!ReadCoefficientFile(path, texts) || !CoefficientListFits(texts)) {
        MessageDlg(CoeffLoadErrorMessage(path), mtError, {mbOK}, 0);
        return false;
    }
    list = std::move(texts);
    shownFileName = FileNameOnly(path);
    return true;
}

bool LoadCoefficientTexts(TFileDialogParams& OpenDialog1, TCoeffTexts& list, std::string& shownFileName) {
    OpenDialog1.Filter = kCoeffFileFilter;
    if (!ExecuteOpenDialog(OpenDialog1)) return false;
    return LoadCoefficientFileTexts(OpenDialog1.FileName, list, shownFileName);
}

bool SaveCoefficientTexts(TFileDialogParams& SaveDialog1, const TCoeffTexts& list, std::string& shownFileName) {
    SaveDialog1.Filter = kCoeffFileFilter;
    SaveDialog1.FileName = ProposedCoefficientFileName(shownFileName);
    if (!ExecuteSaveDialog(SaveDialog1)) return false;
    const std::string path = CoefficientFilePath(SaveDialog1.FileName);
    if (textfile::FileExists(path) && MessageDlg(kCoeffFileExistsQuestion, mtInformation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    if (!WriteCoefficientFile(path, list)) {
        MessageDlg(CoeffSaveErrorMessage(path), mtError, {mbOK}, 0);
        return false;
    }
    shownFileName = FileNameOnly(path);
    return true;
}

bool MaclaurinCoefficientTexts(int FuncIndex, TCoeffTexts& list, TD1ArrA& ArrCoeff) {
    TD1ArrA coeffs;
    if (!MaclaurinCoefficients(FuncIndex, coeffs)) return false;
    TCoeffTexts texts;
    texts.reserve(coeffs.size());
    for (Extended c : coeffs) texts.push_back(FloatToStr(c));
    list = std::move(texts);
    ArrCoeff = std::move(coeffs);
    return true;
}
