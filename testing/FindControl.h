// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's control by its object name, for widget tests: a missing one fails the test.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

template <class T = QWidget>
T* FindControl(const QObject& window, const char* name) {
    T* w = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
