// A main window over documents a test writes into a temporary data folder,
// with error reports recorded and the settings kept in that folder too.
#pragma once

#include "app/mainform.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

struct MainWindowFixture : ::testing::Test {
    void SetUp() override {
        registerAllComponents();
        previous = TApplication::setReporter([this](const QString&, const QString& message) { reports << message; });
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("data");
        TForm1::SetExecutableFolder(dir.path());
        SettingsStore::setFileName(dir.path() + "/settings.json");
    }
    void TearDown() override {
        delete form;
        form = nullptr;
        SettingsStore::setFileName(QString());
        TForm1::SetExecutableFolder(QString());
        TApplication::setReporter(previous);
    }
    // Writes data/TOPIC.rtf.
    void write(int topic, const QByteArray& bytes) {
        QFile f(dir.path() + "/data/" + QString::number(topic) + ".rtf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Shows a new main window; with a topic, selects it, else gives the tree the focus.
    void start(int topic = -1) {
        delete form;
        form = new TForm1;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        if (topic >= 0)
            form->SelectTopic(topic);
        else
            form->FocusTree();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    TForm1* form = nullptr;
    QStringList reports;
    TApplication::Reporter previous;
};
