// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Fourier engine's own texts: its message boxes and the texts of its floating-point
// faults (shown after the run's fault message).
// Defined in EngineTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

extern const char kMsgBeginNotBelowEnd[];
extern const char kMsgEndNotAboveBegin[];
extern const char kMsgIntervalTooLong[];
// The information that the harmonics, or the series, were summed without the transform,
// which found no room.
extern const char kMsgHarmonicsWithoutTransform[];
extern const char kMsgSeriesWithoutTransform[];

extern const char kFaultOverflowText[];
extern const char kFaultInvalidOpText[];
extern const char kFaultZeroDivideText[];
extern const char kFaultOtherText[];
