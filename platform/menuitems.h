// Menus as components: a menu holds TMenuItem children; a caption of "-"
// makes a separator. Qt menus are built from them on demand.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPixmap>

class QMenu;
class QAction;

class TMenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint MEMBER hint_)
    Q_PROPERTY(QString ShortCut READ ShortCutText WRITE SetShortCutText)
    Q_PROPERTY(bool Checked MEMBER checked_)
    Q_PROPERTY(bool Enabled MEMBER enabled_)
    Q_PROPERTY(bool Visible MEMBER visible_)
    Q_PROPERTY(bool Default MEMBER default_)
    Q_PROPERTY(QPixmap Bitmap READ BitmapPixmap WRITE SetBitmap)
public:
    QPixmap BitmapPixmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& p) { bitmap_ = p; }
    explicit TMenuItem(QObject* parent = nullptr) : QObject(parent) {}

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }
    QString Hint() const { return hint_; }
    QString ShortCutText() const { return shortCut_.toString(QKeySequence::PortableText); }
    void SetShortCutText(const QString& text) { shortCut_ = QKeySequence(text, QKeySequence::PortableText); }
    QKeySequence ShortCut() const { return shortCut_; }
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }
    bool Enabled() const { return enabled_; }
    bool Visible() const { return visible_; }
    bool Checked() const { return checked_; }
    QPixmap Bitmap() const { return bitmap_; }
    QList<TMenuItem*> Items() const;
    // The caption without the "&" accelerator marks.
    QString PlainCaption() const;

    void Click() { emit OnClick(); }

signals:
    void OnClick();

private:
    QString caption_, hint_;
    QKeySequence shortCut_;
    bool checked_ = false, enabled_ = true, visible_ = true, default_ = false;
    QPixmap bitmap_;
};

class TMenu : public QObject {
    Q_OBJECT
public:
    explicit TMenu(QObject* parent = nullptr) : QObject(parent) {}
    QList<TMenuItem*> Items() const;
    TMenuItem* FindItem(const QString& caption) const;
};

class TMainMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
    // The Qt menu showing the items; built once, owned by `parentWidget`'s tree.
    QMenu* Menu(QWidget* parentWidget);

private:
    QMenu* menu_ = nullptr;
};

// Fills `menu` with actions for `items`; each action clicks its item.
// `onHover` gets each item's hint when the pointer is on it.
void populateMenu(QMenu* menu, const QList<TMenuItem*>& items, const std::function<void(const QString&)>& onHover = {});
// The text of an item's action: caption, and the shortcut after a tab.
QString actionText(const TMenuItem* item);

void registerMenuComponents();
