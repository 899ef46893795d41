// The common dialogs the windows use. Each can be given a stand-in answer,
// so that tests drive the commands without a real modal loop.
#pragma once

#include <QObject>
#include <functional>

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* parent = nullptr) : QObject(parent) {}
    // Shows the print dialog; true when the user confirms.
    bool Execute();
    // Replaces the dialog by a function (tests); an empty function restores it.
    static void setStandIn(std::function<bool()> answer);
};

void registerDialogComponents();
