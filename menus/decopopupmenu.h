// TDecoPopupMenu: a popup menu drawn by the program, with a title band and
// options of its own. For now it keeps its options and shows a plain menu.
#pragma once

#include "platform/menuitems.h"

#include <QJsonObject>

class TDecoPopupMenu : public TPopupMenu {
    Q_OBJECT
    Q_PROPERTY(QJsonObject Options READ Options WRITE SetOptions)
public:
    using TPopupMenu::TPopupMenu;
    QJsonObject Options() const { return options_; }
    void SetOptions(const QJsonObject& options) { options_ = options; }

private:
    QJsonObject options_;
};
