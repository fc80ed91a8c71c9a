// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of the toolkit seam: QtDialogs (message boxes, file dialogs) and Canvas
// (the bitmap canvas over QImage) live beside this file.
