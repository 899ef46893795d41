// Fuzz target: any bytes as the settings file, read through the store the way
// the print engine reads its margins, unit, orientation and preview switch.
#include "platform/exceptions.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
// Created once in LLVMFuzzerInitialize and never deleted, so the folder and the settings path stay
// for the whole run.
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    SettingsStore::setFileName(folder->filePath("settings.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(SettingsStore::fileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(bytes);
    }
    SettingsAccess store;
    // Each read sits in its own try block, so one value that throws does not stop the others from
    // being read.
    if (store.OpenKey("\\RichPrint.Settings\\Marges", false)) {
        try {
            store.ReadIntegerText("CodeMeasurement", 1);
        } catch (const ERegistryException&) {
        }
        for (const char* name : {"MarginLeft", "MarginTop", "MarginBottom", "MarginRight"}) {
            try {
                // When it does not throw, a margin read must give exactly the 8 bytes asked for.
                if (store.ReadBinaryData(name, 8).size() != 8)
                    abort();
            } catch (const ERegistryException&) {
            }
        }
    }
    if (store.OpenKey("\\RichPrint.Settings\\Compress", false)) {
        try {
            store.ReadIntegerText("CompressPreview", 1);
        } catch (const ERegistryException&) {
        }
    }
    bool damaged = false;
    const QJsonObject root = SettingsStore::parse(bytes, &damaged);
    // Input reported as damaged must parse to an empty object.
    if (damaged && !root.isEmpty())
        abort();
    return 0;
}
