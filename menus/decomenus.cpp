/*
 * Builds a non-native QMenuBar, which fills this widget, from a TMainMenu's top items and writes
 * item hints into one panel of a status bar. SetMenu and Loaded both rebuild, and each rebuild
 * clears the bar first, so no menus are duplicated. TMenuItemBitmaps sets its pixmap on a menu
 * item as the "Bitmap" property. The registration function adds these classes to the component
 * registry by name.
 */
#include "menus/decomenus.h"

#include "platform/alignlayout.h"
#include "platform/components.h"
#include "platform/graphics.h"

#include <QMenu>
#include <QMenuBar>

TMenuBar::TMenuBar(QWidget* parent) : QWidget(parent), bar_(new QMenuBar(this)) {
    // Keeps the bar inside this widget instead of handing it to a platform-wide menu bar.
    bar_->setNativeMenuBar(false);
    setAlign(bar_, alClient);
}

void TMenuBar::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    Rebuild();
}

void TMenuBar::Rebuild() {
    bar_->clear();
    if (!menu_)
        return;
    for (TMenuItem* top : menu_->Items()) {
        QMenu* sub = bar_->addMenu(top->Caption());
        sub->setObjectName(top->objectName() + QLatin1String("Menu"));
        populateMenu(sub, top->Items(), [this](const QString& hint) { ShowHint(hint); });
        connect(sub->menuAction(), &QAction::hovered, this, [this, top] { ShowHint(top->Hint()); });
        // Hiding a top menu clears the status panel.
        connect(sub, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
    }
}

void TMenuBar::ShowHint(const QString& hint) {
    if (statusBar_)
        statusBar_->SetPanelText(statusBarIndex_, hint);
}

void TMenuItemBitmaps::SetMenuItem(TMenuItem* item) {
    item_ = item;
    // The pixmap reaches the item only here; a later SetBitmap does not update it.
    if (item_ && !bitmap_.isNull())
        item_->setProperty("Bitmap", bitmap_);
}

void registerMenuBarComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TMenuBar>("TMenuBar");
    r.add<TDecoPopupMenu>("TDecoPopupMenu");
    r.add<TDecoSystemMenu>("TDecoSystemMenu");
    r.add<TMenuItemBitmaps>("TMenuItemBitmaps");
}
