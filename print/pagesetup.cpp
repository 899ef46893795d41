// The print engine's page setup command and the settings it keeps in the
// per-user settings store.
#include "platform/printer.h"
#include "platform/settingsstore.h"
#include "print/pagesetupdialog.h"
#include "print/richprint.h"

#include <QtEndian>
#include <climits>
#include <cmath>

namespace {
// Key names under the per-user store; margins and the preview flag sit in two subkeys of this one.
const QString kSettingsKey = QStringLiteral("RichPrint.Settings");
const QString kMarginsKey = QStringLiteral("Marges");
const QString kCompressKey = QStringLiteral("Compress");

// The fixed 8-byte little-endian layout makes a stored margin read back the same on any host;
// readMargin below reverses it.
QByteArray encodeDouble(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A stored margin: exactly 8 bytes holding a finite little-endian double.
double readMargin(const SettingsAccess& store, const QString& name) {
    // The value is asked for as exactly 8 bytes, the size encodeDouble writes.
    const QByteArray bytes = store.ReadBinaryData(name, 8);
    const double value = qFromLittleEndian<double>(bytes.constData());
    // A NaN or infinite margin would pass through the clamping setters, so it is refused here as
    // bad data.
    if (!std::isfinite(value))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}
} // namespace

bool TRichPrinter::PageSetup() {
    Printer& printer = Printer::instance();
    PageSetupRecord record;
    // Stored settings are loaded first, so the dialog opens on them rather than on the current
    // values.
    if (saveMargins_)
        LoadSettings();
    SetOrientation(Orientation());
    if (const std::optional<Printer::DeviceSettings> settings = printer.deviceSettings()) {
        record.deviceNames = printer.deviceNames();
        record.deviceSettings = settings;
    }
    // Record units: 25 mm becomes 2500 hundredths of a millimetre, and 1.5 inches becomes 1500
    // thousandths.
    const double toRecord = measureUnit_ == muMillimeters ? 100 : 1000;
    const auto recordValue = [&](double margin) {
        const double value = std::nearbyint(margin * toRecord);
        // Rounding is to even, and values past the int range are pinned to its ends before the
        // conversion.
        return value >= double(INT_MAX) ? INT_MAX : value <= double(INT_MIN) ? INT_MIN : int(value);
    };
    record.marginLeft = recordValue(marginLeft_);
    record.marginTop = recordValue(marginTop_);
    record.marginRight = recordValue(marginRight_);
    record.marginBottom = recordValue(marginBottom_);
    record.flags =
        pageSetupFlags_ |
        (measureUnit_ == muMillimeters ? PSD_INHUNDREDTHSOFMILLIMETERS : PSD_INTHOUSANDTHSOFINCHES) |
        PSD_ENABLEPAGESETUPHOOK;

    bool confirmed = false;
    {
        // The dialog lives only in this block, so it is gone before the margins are read back out
        // of the record.
        TPageSetupDialog dialog(record);
        confirmed = dialog.run();
    }

    // Confirmed or not, the margins come back from the record, rounded to its units.
    const double fromRecord = measureUnit_ == muMillimeters ? 0.01 : 0.001;
    // The setters clamp each value between the gutters of the printer that is current at this
    // point.
    SetMarginLeft(record.marginLeft * fromRecord);
    SetMarginTop(record.marginTop * fromRecord);
    SetMarginRight(record.marginRight * fromRecord);
    SetMarginBottom(record.marginBottom * fromRecord);
    ReapplySettings();
    if (record.deviceNames) {
        printer.setPrinter(*record.deviceNames, record.deviceSettings);
        // Another printer or paper has other gutters: keep the margins printable.
        ReapplySettings();
    }
    SetOrientation(Orientation());
    // Saving happens whether or not the dialog was confirmed, so the values loaded and clamped
    // above are written back.
    if (saveMargins_)
        SaveSettings();
    return confirmed;
}

void TRichPrinter::LoadSettings() {
    SettingsAccess store;
    store.OpenKey(kSettingsKey, true);
    if (store.OpenKey(QStringLiteral("\\") + kSettingsKey + QStringLiteral("\\") + kMarginsKey, false)) {
        // The unit is set before the margins, so SetMeasureUnit converts the old values first and
        // the stored ones then overwrite them in the stored unit.
        SetMeasureUnit(store.ReadIntegerText(QStringLiteral("CodeMeasurement"), 1) == 1 ? muMillimeters
                                                                                        : muInches);
        SetMarginLeft(readMargin(store, QStringLiteral("MarginLeft")));
        SetMarginTop(readMargin(store, QStringLiteral("MarginTop")));
        SetMarginBottom(readMargin(store, QStringLiteral("MarginBottom")));
        SetMarginRight(readMargin(store, QStringLiteral("MarginRight")));
        SetOrientation(store.ReadIntegerText(QStringLiteral("CodeDirection"), 1) == 1 ? poPortrait
                                                                                      : poLandscape);
    } else {
        // Without stored margins the current values are set again, which clamps them against the
        // printer that is current now.
        SetMarginLeft(marginLeft_);
        SetMarginTop(marginTop_);
        SetMarginBottom(marginBottom_);
        SetMarginRight(marginRight_);
        SetOrientation(Orientation());
    }
    store.CloseKey();
}

void TRichPrinter::SaveSettings() {
    SettingsAccess store;
    if (!store.OpenKey(kSettingsKey, true) || !store.OpenKey(kMarginsKey, true))
        store.CloseKey(); // the writes below then fail with their value's name
    // Margins and their unit go together: a file holding one without the other would mislead.
    store.BeginUpdate();
    store.WriteBinaryData(QStringLiteral("MarginLeft"), encodeDouble(marginLeft_));
    store.WriteBinaryData(QStringLiteral("MarginTop"), encodeDouble(marginTop_));
    store.WriteBinaryData(QStringLiteral("MarginBottom"), encodeDouble(marginBottom_));
    store.WriteBinaryData(QStringLiteral("MarginRight"), encodeDouble(marginRight_));
    // "1" for millimetres and "0" for inches, matching what LoadSettings reads, where 1 is also
    // the default.
    store.WriteString(QStringLiteral("CodeMeasurement"),
                      measureUnit_ == muMillimeters ? QStringLiteral("1") : QStringLiteral("0"));
    store.WriteString(QStringLiteral("CodeDirection"),
                      Orientation() == poPortrait ? QStringLiteral("1") : QStringLiteral("0"));
    store.EndUpdate();
    store.CloseKey();
}

void TRichPrinter::StoreCompressPreview() {
    SettingsAccess store;
    // The preview flag has its own subkey, so it is saved apart from the margins.
    if (!store.OpenKey(kSettingsKey, true) || !store.OpenKey(kCompressKey, true))
        store.CloseKey();
    store.WriteString(QStringLiteral("CompressPreview"),
                      compressPreview_ ? QStringLiteral("1") : QStringLiteral("0"));
    store.CloseKey();
}
