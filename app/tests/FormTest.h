// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture of the window tests: a fresh main window with the comma of the window's
// default texts, scripted dialogs, and the controls reached by their names.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "numtext/NumberText.h"
#include "testing/FindControl.h"
#include "testing/ScriptedDialogs.h"

class TFormTest : public ::testing::Test {
public:
    void SetUp() override {
        SetDecimalSeparator(',');
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { form.reset(); }

    template <class T = QWidget>
    T* W(const char* name) const {
        return FindControl<T>(*form, name);
    }
    void Set(const char* edit, const std::string& text) { W<QLineEdit>(edit)->setText(QString::fromStdString(text)); }
    void Press(const char* button) { W<QToolButton>(button)->click(); }
    void Run() { Press("SpButCalcDTF"); }
    void SetList(const std::vector<std::string>& items) {
        auto* list = W<QListWidget>("ListBoxCoeff");
        list->clear();
        for (const std::string& item : items) list->addItem(QString::fromStdString(item));
    }
    std::vector<std::string> Log() const { return form->Log().Lines(); }

    TScriptedDialogs dialogs;  // before the window: it is installed for the window's whole life
    std::unique_ptr<TForm1> form;
};
