// The common dialogs the windows use. Each can be given a stand-in answer,
// so that tests drive the commands without a real modal loop.
#pragma once

#include <QObject>
#include <functional>

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* parent = nullptr) : QObject(parent) {}
    // The page range offered and chosen (0, 0: no range offered).
    enum TPrintRange { prAllPages, prSelection, prPageNums };
    int MinPage() const { return minPage_; }
    void SetMinPage(int n) { minPage_ = n; }
    int MaxPage() const { return maxPage_; }
    void SetMaxPage(int n) { maxPage_ = n; }
    int FromPage() const { return fromPage_; }
    void SetFromPage(int n) { fromPage_ = n; }
    int ToPage() const { return toPage_; }
    void SetToPage(int n) { toPage_ = n; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange range) { printRange_ = range; }
    // Shows the print dialog; true when the user confirms.
    bool Execute();
    // Replaces the dialog by a function (tests); an empty function restores it.
    static void setStandIn(std::function<bool()> answer);

private:
    int minPage_ = 0, maxPage_ = 0, fromPage_ = 0, toPage_ = 0;
    TPrintRange printRange_ = prAllPages;
};

void registerDialogComponents();
