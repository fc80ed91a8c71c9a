// Test entry for the widget tests: an offscreen QApplication, so no display is needed
// (gtest_discover_tests runs the binary at build time too).
//
// Each test process keeps Qt's settings in a folder of its own: the file dialog remembers
// its last folder there, and a folder left by another run (or another test binary running
// at the same time) must not decide where a dialog opens. A dialog opened in /proc, for
// one, never closes: its file-type probe blocks reading /proc/kmsg.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "testing/TempDir.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TTempDir settings;
    ::setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
