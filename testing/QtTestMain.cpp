// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the widget tests: an offscreen QApplication, so no display is needed
// (gtest_discover_tests runs the binary at build time too).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's file dialog keeps its history and last folder in the user's QtProject.conf. Each
    // test process gets a settings folder of its own, so that neither the user's settings nor
    // another test's last folder (one under /proc would hang every later dialog) reach a test.
    std::string conf = (std::filesystem::temp_directory_path() / "dtf-qtconf-XXXXXX").string();
    const bool privateConf = ::mkdtemp(conf.data()) != nullptr;
    if (privateConf) ::setenv("XDG_CONFIG_HOME", conf.c_str(), 1);
    int rc;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    if (privateConf) {
        std::error_code ec;
        std::filesystem::remove_all(conf, ec);
    }
    return rc;
}
