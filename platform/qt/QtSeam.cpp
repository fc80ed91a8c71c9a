// The Qt side of the toolkit seam: QtDialogs (message boxes, file dialogs) and Canvas
// (the bitmap canvas over QImage) live beside this file.
