#include "docking/dock.h"

#include "platform/alignlayout.h"
#include "platform/components.h"

TDock::TDock(QWidget* parent) : QWidget(parent) {
    AlignLayout::of(this);
    setAutoFillBackground(true);
}

void TDock::SetPosition(TDockPosition p) { position_ = p; }

TToolWindow::TToolWindow(QWidget* parent) : QWidget(parent) {
    auto* layout = AlignLayout::of(this);
    layout->setContentsMargins(2, 2, 2, 2);
}

void registerDockingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TDock>("TDock");
    r.add<TToolWindow>("TToolWindow");
}
