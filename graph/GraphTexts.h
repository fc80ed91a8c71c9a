// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's texts: the caption of an empty panel, its message boxes and the picture's
// context menu. The boxes of FitScales start with the graph's title and a colon on a line of
// their own.
// Defined in GraphTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

extern const char kGraphFirstCaption[];

// The picture's context menu.
extern const char kMenuCopyGraph[];
extern const char kMenuSavePng[];
extern const char kMenuSavePng2[];

extern const char kMsgXRange[];
extern const char kMsgYScale[];
extern const char kMsgXGrid[];
extern const char kMsgYGrid[];
extern const char kMsgNoArray[];
extern const char kMsgZeroScale[];
extern const char kMsgBadScales[];
extern const char kMsgFewPoints[];
extern const char kMsgCannotDraw[];

// FitScales: after the title line, one of these, then (for the first three) kMsgPlotCancelled.
extern const char kMsgNoPlotPoints[];
extern const char kMsgOnePlotPoint[];
extern const char kMsgInvertedPlotRange[];
extern const char kMsgPlotCancelled[];
extern const char kMsgXLimited[];
// Followed by the limit as FloatToStr writes it.
extern const char kMsgYLimited[];

// The animated GIF (GifFile): why a file was not written. kMsgGifEncoder is followed by
// the encoder's own description.
extern const char kMsgGifNoFrames[];
extern const char kMsgGifFrameSize[];
extern const char kMsgGifDelay[];
extern const char kMsgGifLoops[];
extern const char kMsgGifEncoder[];
