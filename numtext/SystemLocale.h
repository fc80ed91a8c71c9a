// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal separator follows the system's regional settings: read at start and again
// whenever the system announces a change.

class QApplication;

// DecimalSeparator := the system's decimal point when it is one ASCII character that can
// stand in a number text (not a digit, sign, blank or exponent letter), else ".".
void ReadSystemDecimalSeparator();

// Reads the separator now and again on every QEvent::LocaleChange the application sees.
void WatchSystemLocale(QApplication& app);
