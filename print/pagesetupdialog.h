// The page setup dialog: the four margins in the engine's unit, the
// orientation, the paper and the printer, taken from and given back in a page
// setup record. It opens centred across the screen with its top at one third
// of the free height. Tests answer it through a stand-in instead of a modal loop.
#pragma once

#include "platform/printer.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;

// What the dialog starts from and gives back. Margins are in hundredths of a
// millimetre or thousandths of an inch, as the flags say.
struct PageSetupRecord {
    quint32 flags = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    std::optional<Printer::DeviceNames> deviceNames;
    std::optional<Printer::DeviceSettings> deviceSettings;
};

class TPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDialog(PageSetupRecord& record, QWidget* parent = nullptr);

    // Shows the dialog modally (or hands it to the stand-in); on OK the
    // record takes the user's choice. True when confirmed.
    bool run();

    // Replaces the modal loop (tests): the function gets the shown dialog and
    // says whether the user confirmed; an empty function restores the loop.
    static void setStandIn(std::function<bool(TPageSetupDialog&)> answer);

    const PageSetupRecord& record() const { return record_; }
    QDoubleSpinBox* marginEdit(int side) const; // 0 left, 1 top, 2 right, 3 bottom
    QRadioButton* portraitButton() const { return portrait_; }
    QRadioButton* landscapeButton() const { return landscape_; }
    QComboBox* paperBox() const { return paper_; }
    QComboBox* printerBox() const { return printer_; }
    QGroupBox* marginsGroup() const { return marginsGroup_; }
    QGroupBox* orientationGroup() const { return orientationGroup_; }
    QGroupBox* paperGroup() const { return paperGroup_; }
    QGroupBox* printerGroup() const { return printerGroup_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeChoice();
    void placeOnScreen();
    double scale() const;

    PageSetupRecord& record_;
    QDoubleSpinBox* margins_[4] = {};
    QRadioButton *portrait_ = nullptr, *landscape_ = nullptr;
    QComboBox *paper_ = nullptr, *printer_ = nullptr;
    QGroupBox *marginsGroup_ = nullptr, *orientationGroup_ = nullptr, *paperGroup_ = nullptr,
              *printerGroup_ = nullptr;
    bool placed_ = false;
};
