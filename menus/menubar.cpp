#include "menus/menubar.h"

#include "platform/alignlayout.h"
#include "platform/exceptions.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>

TMenuBar::TMenuBar(QWidget* parent) : TToolbar(parent), bar_(new QMenuBar(this)) {
    SetCaption(QStringLiteral("Menu Bar"));
    SetFullSize(true);
    bar_->setNativeMenuBar(false);
    setAlign(bar_, alClient);
}

void TMenuBar::SetMainMenu(TMainMenu* menu) {
    if (!menu)
        throw EInvalidOperation(QStringLiteral("Value cannot be empty"));
    if (menu == menu_)
        return;
    disconnect(changes_);
    menu_ = menu;
    // Items change one property at a time; one rebuild after a burst of changes is enough.
    changes_ =
        connect(menu_, &TMenu::Changed, this, [this] { QTimer::singleShot(0, this, [this] { Rebuild(); }); });
    Rebuild();
}

void TMenuBar::Rebuild() {
    bar_->clear();
    if (!menu_)
        return;
    for (TMenuItem* top : menu_->Items()) {
        if (!top->Visible())
            continue;
        QMenu* sub = bar_->addMenu(top->Caption());
        sub->setObjectName(top->objectName() + QLatin1String("Menu"));
        sub->menuAction()->setEnabled(top->Enabled());
        populateMenu(sub, top->Items(), [this](const QString& hint) { ShowHint(hint); });
        connect(sub->menuAction(), &QAction::hovered, this, [this, top] { ShowHint(top->Hint()); });
        connect(sub, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
    }
}

void TMenuBar::ShowHint(const QString& hint) {
    if (statusBar_)
        statusBar_->SetPanelText(statusBarIndex_, hint);
}
