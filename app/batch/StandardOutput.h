// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard output of dtf-batch as a reader sees it.

// Whether the standard output is a pipe (or a socket) that its reader has closed, as head
// does once it has had enough: what is written there no longer reaches anyone, and not
// writing it is no failure. False for a file, a terminal or a device, and for a pipe that
// is still read.
bool StandardOutputReaderGone();
