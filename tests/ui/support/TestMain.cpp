#include "core/Settings.h"
#include "core/UserFolders.h"
#include "ui/Program.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests run offscreen, with the profile file in a private folder, never the user's own.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillday97"));
    SetProfileFolder(ConfigHome());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
