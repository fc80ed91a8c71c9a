// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SeriesAnimation: the series building up as K grows, in the approximation graph GraphI.
// A frame is GraphI's picture as its PNG save writes it (MenuPicture at the save's factor)
// after the series choice of that K and kind, with a label "S_K, K = 5" (the kind's short
// name and K) in a white box with a black border in the picture's top-left corner. The
// convergence window plays the frames on the screen; the window and dtf-batch save them as
// an animated GIF or as numbered PNG files.
//
// The files: a name ending in ".png" (any letter case) gives the PNG files NAME-0001.png,
// NAME-0002.png, ... (NAME: the name without ".png", one file per frame in the order of the
// frames, saved as one set); a name ending in ".gif" the GIF file itself; any other name the
// PNG files when the dialog's second filter (PNG) was chosen, else the GIF with ".gif"
// added. The GIF shows each frame for kAnimationDelayCentiseconds and repeats for ever.

#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dtf/PartialSums.h"

class TGraphXY;
struct TFileDialogParams;

// How long each frame stays, on the screen and in the GIF file.
inline constexpr int kAnimationDelayCentiseconds = 25;
// The most frames one animation holds (a range K1 .. K2 of dtf-batch is refused beyond it).
inline constexpr int32_t kMaxAnimationFrames = 1000;

// The K of the frames: the convergence grid of M (every K up to the grid's dense limit, then
// a few a doubling, M last); or each K of K1 .. K2 that is at most M. Empty for M < 1.
std::vector<int32_t> AnimationHarmonics(int32_t M);
std::vector<int32_t> AnimationHarmonics(int32_t M, int32_t K1, int32_t K2);

// "S_K, K = 5", "Фейер, K = 5", ...: the kind's short name and K.
std::string AnimationLabel(const TSeriesChoice& choice);
// The label's box (border included) in a picture drawn at Factor: the label's text in the
// window's font at Factor times its size, 3 pixels (times Factor) of white around it, at 4
// pixels (times Factor) from the top and the left edge.
QRect AnimationLabelRect(const std::string& label, int Factor = 1);
// The label's box as its own picture: the box's pixels of every frame with that label.
QImage AnimationLabelImage(const std::string& label, int Factor = 1);
// A frame: the picture with the label's box drawn over its top-left corner.
QImage AnimationFrame(const QImage& picture, const std::string& label, int Factor = 1);

// The frames of kind at each K of Ks: apply(choice) makes the series choice (GraphI is
// drawn again), then the frame is taken from graph's picture and handed to sink; a sink that
// returns false ends the collection. The choice in force before is applied again at the end.
// False when the sink stopped it.
bool CollectAnimationFrames(TGraphXY& graph, const std::vector<int32_t>& Ks, TSeriesKind kind, int Factor,
                            const TSeriesChoice& previous, const std::function<void(const TSeriesChoice&)>& apply,
                            const std::function<bool(QImage frame)>& sink);

// Which files a name gives (see the head of this file): a GIF, or the numbered PNG files.
struct TAnimationFiles {
    bool Png = false;
    std::string Name;  // the GIF's name, or the PNG files' NAME
};
TAnimationFiles AnimationFiles(const std::string& fileName, bool pngFilter);
// The name of PNG frame Index (from 1): NAME-0001.png; more digits from 10000.
std::string AnimationPngName(const std::string& name, size_t index);

// "Сохранить сборку ряда...": the save dialog (the GIF and the PNG filter), then the frames of
// kind at each K of Ks collected as CollectAnimationFrames does and saved. Nothing is saved
// and a message says why when there are no frames, when the GIF's frames do not fit the
// memory, or when a file cannot be written (every old file is then as it was).
void SaveSeriesAnimation(TFileDialogParams& dialog, TGraphXY& graph, const std::vector<int32_t>& Ks,
                         TSeriesKind kind, int Factor, const TSeriesChoice& previous,
                         const std::function<void(const TSeriesChoice&)>& apply);
