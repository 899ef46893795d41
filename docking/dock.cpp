#include "docking/dock.h"

#include "platform/alignlayout.h"
#include "platform/components.h"

TDock::TDock(QWidget* parent) : TCustomControl(parent) {
    AlignLayout::of(this);
    setAutoFillBackground(true);
}

void TDock::SetPosition(TDockPosition p) {
    position_ = p;
    static const kdl::TAlign aligns[] = {kdl::alTop, kdl::alBottom, kdl::alLeft, kdl::alRight};
    SetAlign(aligns[p]);
}

TCustomToolWindow::TCustomToolWindow(QWidget* parent) : TCustomControl(parent) {}

void TCustomToolWindow::SetCaption(const QString& c) {
    caption_ = c;
    setWindowTitle(c);
}

TToolWindow::TToolWindow(QWidget* parent) : TCustomToolWindow(parent) {
    AlignLayout::of(this)->setContentsMargins(2, 2, 2, 2);
}

TToolbar::TToolbar(QWidget* parent) : TCustomToolWindow(parent) {
    AlignLayout::of(this);
}

void registerDockingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TDock>("TDock");
    r.add<TToolWindow>("TToolWindow");
    r.add<TToolbar>("TToolbar");
}
