// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SeriesAnimation.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>

#include "app/AppTexts.h"
#include "app/RunGraphs.h"
#include "graph/GifFile.h"
#include "graph/GraphXY.h"
#include "graph/ImageFile.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/MemoryRoom.h"
#include "platform/TextFile.h"
#include "run/RunTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Both distances are in pixels at Factor 1 and are multiplied by Factor wherever they are used.
constexpr int kLabelInset = 4;    // from the picture's top and left edge
constexpr int kLabelPadding = 3;  // white between the border and the text

// The window's font at Factor times its size, without antialiasing: the label's pixels are
// black and white only, and a GIF keeps them exactly.
QFont LabelFont(int Factor) {
    // WindowFont sets its size in points, so pointSize() is valid here: 8 points become 16 at
    // Factor 2.
    QFont font = WindowFont();
    font.setPointSize(font.pointSize() * Factor);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool EndsWith(const std::string& name, std::string_view ext) {
    // The comparison is strict, so a name that is nothing but the extension does not match and a
    // non-empty stem is left after cutting. Only the name is lowered, so ext must be given in
    // lower case.
    return name.size() > ext.size() && textfile::LowerCase(name.substr(name.size() - ext.size())) == ext;
}

// The frame's pixels as libjpeg's and the PNG encoder's rows: red, green, blue.
std::string PngBytes(const QImage& frame) {
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    // The encoder's rows are packed, while QImage pads each scan line to a multiple of 4 bytes, so
    // the rows are copied one by one. At a width of 5, 15 bytes are taken from a line of 16.
    std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgb.constScanLine(y), static_cast<size_t>(w) * 3, rows.data() + static_cast<size_t>(y) * w * 3);
    std::string bytes, error;
    // The encoder's error text becomes an exception, which leaves the frame collection and is
    // shown by SaveSeriesAnimation.
    if (!imagefile::EncodePng(rows.data(), w, h, bytes, &error)) throw std::runtime_error(error);
    return bytes;
}

}  // namespace

std::vector<int32_t> AnimationHarmonics(int32_t M) { return ConvergenceGrid(M); }

std::vector<int32_t> AnimationHarmonics(int32_t M, int32_t K1, int32_t K2) {
    std::vector<int32_t> Ks;
    // The range is cut to 1 .. M: with M = 20, a request for 0 .. 50 gives 1 .. 20, and 30 .. 50
    // gives an empty list.
    for (int32_t K = std::max(K1, 1); K <= std::min(K2, M); ++K) Ks.push_back(K);
    return Ks;
}

std::string AnimationLabel(const TSeriesChoice& choice) {
    return std::string(kSeriesKindShortNames[SeriesKindIndex(choice.Kind)]) + ", K = " +
           std::to_string(choice.Harmonics);
}

QRect AnimationLabelRect(const std::string& label, int Factor) {
    const QFontMetrics metrics(LabelFont(Factor));
    const QRect text = metrics.boundingRect(QString::fromStdString(label));
    const int pad = kLabelPadding * Factor;
    // The width follows the ink of this label, but the height comes from the font, so labels at
    // one Factor are equally high. The final 2 is the border, one pixel a side at any Factor: at
    // Factor 2 the padding takes 12 pixels and the border still 2.
    return {kLabelInset * Factor, kLabelInset * Factor, text.width() + 2 * pad + 2, metrics.height() + 2 * pad + 2};
}

QImage AnimationLabelImage(const std::string& label, int Factor) {
    const QRect box = AnimationLabelRect(label, Factor);
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws a rectangle one pixel wider and higher than the size given, so 1 is
    // taken off to keep the right and bottom edges inside the image.
    painter.drawRect(0, 0, box.width() - 1, box.height() - 1);
    const QFont font = LabelFont(Factor);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int pad = kLabelPadding * Factor;
    // drawText takes the baseline's start, not the top-left corner: the ascent moves the text
    // down, and subtracting the ink's left offset puts its first pixel right after the padding. At
    // Factor 1 with an offset of -1, x is 1 + 3 + 1 = 5.
    painter.drawText(1 + pad - metrics.boundingRect(QString::fromStdString(label)).left(), 1 + pad + metrics.ascent(),
                     QString::fromStdString(label));
    return image;
}

QImage AnimationFrame(const QImage& picture, const std::string& label, int Factor) {
    // The frame may share its pixels with picture until it is painted on; QImage then makes its
    // own copy, so picture stays unlabelled.
    QImage frame = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(AnimationLabelRect(label, Factor).topLeft(), AnimationLabelImage(label, Factor));
    return frame;
}

bool CollectAnimationFrames(TGraphXY& graph, const std::vector<int32_t>& Ks, TSeriesKind kind, int Factor,
                            const TSeriesChoice& previous, const std::function<void(const TSeriesChoice&)>& apply,
                            const std::function<bool(QImage frame)>& sink) {
    // The choice in force comes back however the collection ends.
    struct TRestore {
        // The destructor runs after the last frame, after a refusal by sink and when an exception
        // passes through. apply must not throw there, as that would end the program, and previous
        // must not be the object apply overwrites, since only a reference is kept.
        const std::function<void(const TSeriesChoice&)>& apply;
        const TSeriesChoice& previous;
        ~TRestore() { apply(previous); }
    } restore{apply, previous};
    for (const int32_t K : Ks) {
        const TSeriesChoice choice{K, kind};
        // The choice has to be applied before MenuPicture is called, or the frame would show the
        // preceding K under this K's label.
        apply(choice);
        if (!sink(AnimationFrame(graph.MenuPicture(Factor), AnimationLabel(choice), Factor))) return false;
    }
    return true;
}

TAnimationFiles AnimationFiles(const std::string& fileName, bool pngFilter) {
    // An extension the user typed wins over the filter: "a.PNG" gives PNG files named from "a",
    // and "a.gif" stays a GIF even under the PNG filter.
    if (EndsWith(fileName, ".png")) return {true, fileName.substr(0, fileName.size() - 4)};
    if (EndsWith(fileName, ".gif")) return {false, fileName};
    if (pngFilter) return {true, fileName};
    return {false, fileName + ".gif"};
}

std::string AnimationPngName(const std::string& name, size_t index) {
    std::string number = std::to_string(index);
    // The test also keeps 4 - size() from wrapping round, as it is unsigned. Index 7 becomes
    // "0007"; 12345 stays as it is.
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    return name + "-" + number + ".png";
}

void SaveSeriesAnimation(TFileDialogParams& dialog, TGraphXY& graph, const std::vector<int32_t>& Ks,
                         TSeriesKind kind, int Factor, const TSeriesChoice& previous,
                         const std::function<void(const TSeriesChoice&)>& apply) {
    // Checked before the dialog opens, so that no name is asked for when there is nothing to save.
    if (Ks.empty()) {
        MessageDlg(kAnimationNoFramesMessage, mtError, {mbOK});
        return;
    }
    dialog.Filter = kAnimationFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    const TAnimationFiles files = AnimationFiles(dialog.FileName, dialog.FilterIndex == 2);
    // Kept outside the try block so that the handlers can name the file.
    std::string failedFile = files.Name;
    try {
        std::string error;
        if (files.Png) {
            // Each frame encoded as it comes; the files saved as one set.
            std::vector<std::string> names, bytes;
            CollectAnimationFrames(graph, Ks, kind, Factor, previous, apply, [&](QImage frame) {
                // The size is read before the push, so the first frame gets number 1, and names
                // and bytes stay in step.
                names.push_back(AnimationPngName(files.Name, names.size() + 1));
                bytes.push_back(PngBytes(frame));
                return true;
            });
            std::vector<filesave::TFileBytes> set;
            for (size_t i = 0; i < names.size(); ++i) set.push_back({names[i], bytes[i]});
            size_t failed = 0;
            if (!filesave::WriteFilesAsOne(set, &error, &failed)) {
                // An index outside the list points at no single frame's file, so the common name
                // is shown instead.
                failedFile = failed < names.size() ? names[failed] : files.Name;
                MessageDlg(failedFile + "\r\n" + error, mtError, {mbOK});
            }
            return;
        }
        // The GIF's encoder holds every frame, and its indices, at once.
        const QImage first = graph.MenuPicture(Factor);
        // Five bytes a pixel: four for the RGB32 frame and one for its index. A picture of 577 x
        // 545 needs 1572325 bytes, so 100 frames need about 157 MB. The product is formed in long
        // double, where it cannot overflow an integer.
        const long double need = static_cast<long double>(Ks.size()) * first.width() * first.height() * 5;
        const long double room = memoryroom::MemoryRoomBytes();
        // A negative room skips the test, and the GIF is then tried without it.
        if (room >= 0 && room < need + memoryroom::kStartRoomBytes) {
            MessageDlg(kAnimationMemoryMessage, mtError, {mbOK});
            return;
        }
        std::vector<QImage> frames;
        frames.reserve(Ks.size());
        CollectAnimationFrames(graph, Ks, kind, Factor, previous, apply, [&](QImage frame) {
            frames.push_back(std::move(frame));
            return true;
        });
        giffile::TGifOptions options;
        options.DelayCentiseconds = kAnimationDelayCentiseconds;
        if (!giffile::WriteGifFile(files.Name, frames, options, &error))
            MessageDlg(files.Name + "\r\n" + error, mtError, {mbOK});
    } catch (const std::bad_alloc&) {
        // This handler must precede the general one, because std::bad_alloc derives from
        // std::exception. It serves the PNG branch too.
        MessageDlg(kAnimationMemoryMessage, mtError, {mbOK});
    } catch (const std::exception& e) {
        MessageDlg(failedFile + "\r\n" + e.what(), mtError, {mbOK});
    }
}
