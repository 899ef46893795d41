// TRichPrntProgDlg: the small window that reports a print or preview run:
// its status, the job title and the page being made. It has no buttons; a
// run cannot be cancelled.
#pragma once

#include "platform/tform.h"

class TLabel;

class TRichPrntProgDlg : public TForm {
    Q_OBJECT
public:
    explicit TRichPrntProgDlg(QWidget* parent = nullptr);

    TLabel* lblStatus = nullptr;
    TLabel* lblTitle = nullptr;
    TLabel* lblPageNumDesc = nullptr;
    TLabel* lblPageNumber = nullptr;

    // Paints the window now: the run does not return to the event loop in between.
    void RepaintNow();
};
