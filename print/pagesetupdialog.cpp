#include "print/pagesetupdialog.h"

#include "platform/graphics.h"
#include "print/richprint.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
std::function<bool(TPageSetupDialog&)>& standIn() {
    static std::function<bool(TPageSetupDialog&)> f;
    return f;
}

// The papers always offered; a paper the record brings that is not among them is appended after
// these.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A3,       QPageSize::A4,     QPageSize::A5,
                                         QPageSize::B5,       QPageSize::Letter, QPageSize::Legal,
                                         QPageSize::Executive};
} // namespace

void TPageSetupDialog::setStandIn(std::function<bool(TPageSetupDialog&)> answer) {
    standIn() = std::move(answer);
}

TPageSetupDialog::TPageSetupDialog(PageSetupRecord& record, QWidget* parent)
    : QDialog(parent), record_(record) {
    setWindowTitle(QStringLiteral("Vzhled stránky"));
    const bool inches = record.flags & TRichPrinter::PSD_INTHOUSANDTHSOFINCHES;

    paperGroup_ = new QGroupBox(QStringLiteral("Papír"), this);
    paper_ = new QComboBox(paperGroup_);
    auto* paperForm = new QFormLayout(paperGroup_);
    paperForm->addRow(QStringLiteral("&Velikost:"), paper_);
    // With no device settings the dialog starts on A4.
    const QPageSize current =
        record.deviceSettings ? record.deviceSettings->pageSize : QPageSize(QPageSize::A4);
    for (QPageSize::PageSizeId id : kPapers)
        paper_->addItem(QPageSize::name(id), int(id));
    // Adding the current paper before selecting it means findData below always finds an entry for
    // it.
    if (paper_->findData(int(current.id())) < 0)
        paper_->addItem(current.name(), int(current.id()));
    paper_->setCurrentIndex(paper_->findData(int(current.id())));

    orientationGroup_ = new QGroupBox(QStringLiteral("Orientace"), this);
    portrait_ = new QRadioButton(QStringLiteral("Na &výšku"), orientationGroup_);
    landscape_ = new QRadioButton(QStringLiteral("Na &šířku"), orientationGroup_);
    auto* orientationBox = new QVBoxLayout(orientationGroup_);
    orientationBox->addWidget(portrait_);
    orientationBox->addWidget(landscape_);
    const bool isLandscape =
        record.deviceSettings && record.deviceSettings->orientation == Printer::Landscape;
    (isLandscape ? landscape_ : portrait_)->setChecked(true);

    marginsGroup_ =
        new QGroupBox(inches ? QStringLiteral("Okraje (palce)") : QStringLiteral("Okraje (mm)"), this);
    auto* marginGrid = new QGridLayout(marginsGroup_);
    const QString labels[4] = {QStringLiteral("&Levý:"), QStringLiteral("&Horní:"), QStringLiteral("&Pravý:"),
                               QStringLiteral("&Dolní:")};
    // The record holds integer hundredths of a millimetre or thousandths of an inch; scale() turns
    // them into the shown unit, e.g. 2500 / 100 = 25.00 mm, or 1000 / 1000 = 1.000 inch.
    const int values[4] = {record.marginLeft, record.marginTop, record.marginRight, record.marginBottom};
    for (int side = 0; side < 4; ++side) {
        auto* edit = new QDoubleSpinBox(marginsGroup_);
        edit->setDecimals(inches ? 3 : 2);
        // The spin box cuts any value outside this range when it is set, so a record margin above
        // 5000 mm or 200 inches is shown at the limit.
        edit->setRange(0, inches ? 200 : 5000);
        edit->setSingleStep(inches ? 0.1 : 1);
        edit->setSuffix(inches ? QStringLiteral(" \"") : QStringLiteral(" mm"));
        edit->setValue(values[side] / scale());
        auto* label = new QLabel(labels[side], marginsGroup_);
        label->setBuddy(edit);
        // Two sides per row: left at (0,0), top at (0,2), right at (1,0), bottom at (1,2); each
        // label sits in the column just before its edit.
        marginGrid->addWidget(label, side / 2, (side % 2) * 2);
        marginGrid->addWidget(edit, side / 2, (side % 2) * 2 + 1);
        margins_[side] = edit;
    }

    printerGroup_ = new QGroupBox(QStringLiteral("Tiskárna"), this);
    printer_ = new QComboBox(printerGroup_);
    auto* printerForm = new QFormLayout(printerGroup_);
    printerForm->addRow(QStringLiteral("&Název:"), printer_);
    const QStringList printers = Printer::instance().printers();
    for (const QString& name : printers)
        printer_->addItem(name == QLatin1String(Printer::PdfDevice) ? QStringLiteral("Soubor PDF") : name,
                          name);
    printer_->setPlaceholderText(QStringLiteral("(žádná tiskárna)"));
    // A device that is missing from the list gives index -1, which leaves nothing selected and
    // shows the placeholder.
    printer_->setCurrentIndex(record.deviceNames ? printer_->findData(record.deviceNames->device) : -1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* middle = new QHBoxLayout;
    middle->addWidget(orientationGroup_);
    middle->addWidget(marginsGroup_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperGroup_);
    layout->addLayout(middle);
    layout->addWidget(printerGroup_);
    layout->addWidget(buttons);

    // The groups are built in full first and only then disabled, so a disabled group still shows
    // the record's values.
    marginsGroup_->setEnabled(!(record.flags & TRichPrinter::PSD_DISABLEMARGINS));
    orientationGroup_->setEnabled(!(record.flags & TRichPrinter::PSD_DISABLEORIENTATION));
    paperGroup_->setEnabled(!(record.flags & TRichPrinter::PSD_DISABLEPAPER));
    printerGroup_->setEnabled(!(record.flags & TRichPrinter::PSD_DISABLEPRINTER));
    adjustSize();
}

double TPageSetupDialog::scale() const {
    return (record_.flags & TRichPrinter::PSD_INTHOUSANDTHSOFINCHES) ? 1000.0 : 100.0;
}

QDoubleSpinBox* TPageSetupDialog::marginEdit(int side) const {
    return side >= 0 && side < 4 ? margins_[side] : nullptr;
}

void TPageSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // placed_ keeps a dialog that is hidden and shown again where the user left it.
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
    }
}

// Centred across the screen; the top at one third of the free height.
void TPageSetupDialog::placeOnScreen() {
    const QSize outer = frameGeometry().size();
    // Frame size includes the window decorations. Example: a 1920×1080 screen and a 600×400 frame
    // give x = 660 and y = 226.
    move((systemMetric(Metric::ScreenWidth) - outer.width()) / 2,
         (systemMetric(Metric::ScreenHeight) - outer.height()) / 3);
}

void TPageSetupDialog::takeChoice() {
    int* fields[4] = {&record_.marginLeft, &record_.marginTop, &record_.marginRight, &record_.marginBottom};
    for (int side = 0; side < 4; ++side)
        *fields[side] = int(std::nearbyint(margins_[side]->value() * scale()));
    const QString device = printer_->currentData().toString();
    // With no printer selected the device fields stay as they were, and the paper and orientation
    // choices are dropped.
    if (!device.isEmpty()) {
        // A different printer starts from fresh device settings, and only the copy count carries
        // over from the old ones.
        if (!record_.deviceNames || record_.deviceNames->device != device) {
            record_.deviceNames = Printer::DeviceNames{device, QString(), QString()};
            const Printer::DeviceSettings keep = record_.deviceSettings.value_or(Printer::DeviceSettings{});
            record_.deviceSettings = Printer::DeviceSettings{};
            record_.deviceSettings->copies = keep.copies;
        }
        if (!record_.deviceSettings)
            record_.deviceSettings = Printer::DeviceSettings{};
        record_.deviceSettings->pageSize = QPageSize(QPageSize::PageSizeId(paper_->currentData().toInt()));
        record_.deviceSettings->orientation =
            landscape_->isChecked() ? Printer::Landscape : Printer::Portrait;
    }
}

bool TPageSetupDialog::run() {
    QPointer<QWidget> active = QApplication::activeWindow();
    bool confirmed = false;
    if (standIn()) {
        show();
        confirmed = standIn()(*this);
        hide();
    } else {
        setWindowModality(Qt::ApplicationModal);
        confirmed = exec() == QDialog::Accepted;
    }
    // A cancelled run leaves the record exactly as the caller passed it.
    if (confirmed)
        takeChoice();
    // QPointer turns null if the window that was active has been destroyed in the meantime, so it
    // is reactivated only while it still exists.
    if (active)
        active->activateWindow();
    return confirmed;
}
