#include "platform/menuitems.h"

#include "platform/components.h"
#include "platform/graphics.h"

#include <QAction>
#include <QPainter>
#include <QStyleOption>
#include <QIcon>
#include <QMenu>

QList<TMenuItem*> TMenuItem::Items() const { return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly); }

QString TMenuItem::PlainCaption() const {
    QString s = caption_;
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove('&');
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

QList<TMenuItem*> TMenu::Items() const { return findChildren<TMenuItem*>(QString(), Qt::FindDirectChildrenOnly); }

TMenuItem* TMenu::FindItem(const QString& caption) const {
    for (TMenuItem* item : findChildren<TMenuItem*>())
        if (item->PlainCaption() == caption)
            return item;
    return nullptr;
}

QString actionText(const TMenuItem* item) {
    QString text = item->Caption();
    if (!item->ShortCut().isEmpty())
        text += QLatin1Char('\t') + item->ShortCut().toString(QKeySequence::NativeText);
    return text;
}

void populateMenu(QMenu* menu, const QList<TMenuItem*>& items, const std::function<void(const QString&)>& onHover) {
    for (TMenuItem* item : items) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator()->setProperty("kdlSeparator", true);
            continue;
        }
        QAction* action = nullptr;
        if (!item->Items().isEmpty()) {
            QMenu* sub = menu->addMenu(item->Caption());
            populateMenu(sub, item->Items(), onHover);
            action = sub->menuAction();
        } else {
            action = menu->addAction(actionText(item));
            QObject::connect(action, &QAction::triggered, item, &TMenuItem::Click);
        }
        action->setEnabled(item->Enabled());
        if (!item->Bitmap().isNull())
            action->setIcon(QIcon(keyedByLowerLeft(item->Bitmap())));
        if (onHover) {
            const QString hint = item->Hint();
            QObject::connect(action, &QAction::hovered, menu, [onHover, hint] { onHover(hint); });
        }
    }
}

namespace {
// Qt leaves out a separator at the very top of a menu; this menu keeps room
// for it and draws it.
class LeadingSeparatorMenu : public QMenu {
public:
    using QMenu::QMenu;

    void updateLeadingSeparator() {
        const bool leading = !actions().isEmpty() && actions().first()->isSeparator();
        setContentsMargins(0, leading ? kHeight : 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QMenu::paintEvent(event);
        if (contentsMargins().top() < kHeight)
            return;
        QStyleOption option;
        option.initFrom(this);
        const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, &option, this);
        const int y = frame + kHeight / 2;
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(frame + 4, y - 1, width() - frame - 5, y - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(frame + 4, y, width() - frame - 5, y);
    }

private:
    static constexpr int kHeight = 8;
};
} // namespace

QMenu* TPopupMenu::Menu(QWidget* parentWidget) {
    if (!menu_) {
        auto* menu = new LeadingSeparatorMenu(parentWidget);
        menu_ = menu;
        menu_->setObjectName(objectName() + QLatin1String("Menu"));
        menu_->setSeparatorsCollapsible(false);
        populateMenu(menu_, Items());
        menu->updateLeadingSeparator();
    }
    return menu_;
}

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TMenuItem>("TMenuItem");
    r.add<TMainMenu>("TMainMenu");
    r.add<TPopupMenu>("TPopupMenu");
}
