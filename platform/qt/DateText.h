// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DateText: the current date and time as the system's locale writes them, for the files
// that record when they were saved.

#include <string>

// The short date and the long time without the time zone, as the system's clock shows them.
std::string SystemDateTimeText();
