// Menus as components: a menu holds TMenuItem children; a caption of "-"
// makes a separator. An item tells its menu when it changes, so that what
// shows the menu (a menu bar, a popup) can update itself or rebuild.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <functional>

class QMenu;
class QWidget;
class TMenu;

// The accelerator letter of a caption, upper-cased ("&Copy" -> 'C'); none
// when the caption marks none ("&&" is a plain "&").
QChar captionAccelerator(const QString& caption);

class TMenuItem : public QObject {
    Q_OBJECT
public:
    enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
    Q_ENUM(TMenuBreak)

    Q_PROPERTY(TMenuBreak Break READ Break WRITE SetBreak)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool RadioItem READ RadioItem WRITE SetRadioItem)
    Q_PROPERTY(QString ShortCut READ ShortCutText WRITE SetShortCutText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QPixmap Bitmap READ Bitmap WRITE SetBitmap)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

    explicit TMenuItem(QObject* parent = nullptr) : QObject(parent) {}

    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak b);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    // Checking a radio item unchecks the other radio items of its group.
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool on);
    QString ShortCutText() const { return shortCut_.toString(QKeySequence::PortableText); }
    void SetShortCutText(const QString& text);
    QKeySequence ShortCut() const { return shortCut_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    QPixmap Bitmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& p);
    // A number for the program's own use (the system menu keeps its command there).
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    bool IsSeparator() const { return caption_ == QLatin1String("-"); }
    QList<TMenuItem*> Items() const;
    TMenuItem* Parent() const { return qobject_cast<TMenuItem*>(parent()); }
    // The menu the item belongs to, or null.
    TMenu* Menu() const;
    // The caption without the "&" accelerator marks.
    QString PlainCaption() const;
    // The item, or one below it, whose shortcut this is (enabled and visible along the way).
    TMenuItem* FindShortCut(const QKeySequence& key);

    void Click() { emit OnClick(); }

signals:
    void OnClick();
    // The item's look changed; `rebuild` when the menu's structure changed.
    void Changed(TMenuItem* item, bool rebuild);

protected:
    void childEvent(QChildEvent* event) override;

private:
    void notify(bool rebuild);

    QString caption_, hint_;
    QKeySequence shortCut_;
    TMenuBreak break_ = mbNone;
    bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radioItem_ = false;
    int groupIndex_ = 0, tag_ = 0;
    QPixmap bitmap_;
};

class TMenu : public QObject {
    Q_OBJECT
public:
    explicit TMenu(QObject* parent = nullptr) : QObject(parent) {}
    QList<TMenuItem*> Items() const;
    TMenuItem* FindItem(const QString& caption) const;
    // Runs the enabled, visible item whose shortcut this is; true when one ran.
    bool IsShortCut(const QKeySequence& key);

signals:
    // An item of the menu changed; `rebuild` when the structure changed.
    void Changed(TMenuItem* item, bool rebuild);

protected:
    void childEvent(QChildEvent* event) override;
};

class TMainMenu : public TMenu {
    Q_OBJECT
public:
    using TMenu::TMenu;
};

// A menu shown at a point. Popup shows a plain menu; decorated menus override it.
class TPopupMenu : public TMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QObject* parent = nullptr);
    ~TPopupMenu() override;
    virtual void Popup(const QPoint& screenPoint);
    // The plain menu Popup shows, built from the items (again after they change).
    QMenu* Menu();

signals:
    void OnPopup();

private:
    QPointer<QMenu> menu_;
};

// Fills `menu` with actions for `items`; each action clicks its item.
// `onHover` gets each item's hint when the pointer is on it.
void populateMenu(QMenu* menu, const QList<TMenuItem*>& items,
                  const std::function<void(const QString&)>& onHover = {});
// The text of an item's action: caption, and the shortcut after a tab.
QString actionText(const TMenuItem* item);
