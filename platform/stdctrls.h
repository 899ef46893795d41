// The platform's standard controls as the windows use them: panel, image
// list, topic tree, status bar with panels.
#pragma once

#include "platform/types.h"

#include <QFrame>
#include <QJsonArray>
#include <QList>
#include <QPixmap>
#include <QTreeWidget>
#include <QWidget>

// Adds TPanel, TImageList, TTreeView and TStatusBar to ComponentRegistry::instance(), each under
// its own class name.
void registerStandardControls();

// Paints a one-pixel 3-D edge: raised (light top-left) or lowered (dark top-left).
void drawBevel(class QPainter& p, const QRect& r, bool raised);

// A frame that fills itself with its colour and draws up to two bevels with a border gap between
// them. Each setter repaints at once.
class TPanel : public QFrame {
    Q_OBJECT
public:
    // bvSpace takes up the bevel width without drawing an edge.
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

    explicit TPanel(QWidget* parent = nullptr);
    TBevelCut BevelOuter() const { return outer_; }
    void SetBevelOuter(TBevelCut b) { outer_ = b; update(); }
    TBevelCut BevelInner() const { return inner_; }
    void SetBevelInner(TBevelCut b) { inner_ = b; update(); }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w) { bevelWidth_ = w; update(); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w) { borderWidth_ = w; update(); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; update(); }
    uint Color() const { return color_; }
    void SetColor(uint c);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints background and bevels, and returns the rectangle inside them.
    QRect paintFrame(class QPainter& p);

private:
    // Defaults: a raised one-pixel outer bevel, no inner bevel and no border gap.
    TBevelCut outer_ = bvRaised, inner_ = bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    QString caption_;
    uint color_ = 0x80000000u + 15;
};

// Holds pixmaps loaded from a list of bitmap resource names, in the order given. Width and Height
// are plain stored properties.
class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER width_)
    Q_PROPERTY(int Height MEMBER height_)
    Q_PROPERTY(QStringList Bitmaps READ Bitmaps WRITE SetBitmaps)
public:
    explicit TImageList(QObject* parent = nullptr) : QObject(parent) {}
    QStringList Bitmaps() const { return names_; }
    void SetBitmaps(const QStringList& names);
    int Count() const { return int(images_.size()); }
    // Any index out of range, including the -1 of a node without an image, gives a null pixmap.
    QPixmap Image(int index) const { return index >= 0 && index < images_.size() ? images_[index] : QPixmap(); }

private:
    int width_ = 16, height_ = 16;
    QStringList names_;
    QList<QPixmap> images_;
};

// The topic tree. Nodes come from the layout's Items; the selected node's
// image switches to its selected image index.
class TTreeView : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly MEMBER readOnly_)
    Q_PROPERTY(bool ShowRoot READ ShowRoot WRITE SetShowRoot)
    Q_PROPERTY(bool ShowLines MEMBER showLines_)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(QJsonArray Items READ Items WRITE SetItems)

public:
    explicit TTreeView(QWidget* parent = nullptr);

    // ShowRoot and Indent are passed straight through to QTreeWidget's root decoration and
    // indentation.
    bool ShowRoot() const { return rootIsDecorated(); }
    void SetShowRoot(bool on) { setRootIsDecorated(on); }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    int Indent() const { return indentation(); }
    void SetIndent(int px) { setIndentation(px); }
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& f);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    QJsonArray Items() const { return itemsJson_; }
    void SetItems(const QJsonArray& items);

    // The selected node, or null.
    QTreeWidgetItem* Selected() const;
    // Null clears the selection. Otherwise the item becomes current and the only selected item.
    void Select(QTreeWidgetItem* item);
    // Position of a node in a pre-order walk of the whole tree; -1 for null.
    int AbsoluteIndex(const QTreeWidgetItem* item) const;
    // The reverse of AbsoluteIndex: null for a negative index or one past the last node.
    QTreeWidgetItem* ItemByAbsoluteIndex(int index) const;
    // Counts every node, whether collapsed or not, by walking the whole tree.
    int TotalCount() const;
    QRect NodeRect(const QTreeWidgetItem* item) const { return visualItemRect(item); }

signals:
    void OnChange();
    void OnClick();
    // A handler may change or clear the character. A cleared character is swallowed, and printable
    // characters never reach QTreeWidget.
    void OnKeyPress(QChar* key);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refreshIcons();
    void addNodes(QTreeWidgetItem* parent, const QJsonArray& nodes);

    bool readOnly_ = true, showLines_ = true, hideSelection_ = true;
    // Set on every press, true only for the left button, and cleared by the next left release,
    // which raises OnClick.
    bool leftPressed_ = false;
    FontSpec font_;
    // The tree reads pixmaps from this list but never deletes it.
    TImageList* images_ = nullptr;
    // The JSON last passed to SetItems, returned unchanged by Items. Changes to the widget's nodes
    // do not update it.
    QJsonArray itemsJson_;
};

// Status bar with panels; controls may be placed on it as children.
class TStatusBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QJsonArray Panels READ Panels WRITE SetPanels)
    Q_PROPERTY(bool SimplePanel MEMBER simplePanel_)
    Q_PROPERTY(bool SizeGrip MEMBER sizeGrip_)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)

public:
    enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
    Q_ENUM(TStatusPanelBevel)
    struct Panel {
        QString text;
        // A panel missing from the JSON width takes 50 pixels.
        int width = 50;
        TStatusPanelBevel bevel = pbLowered;
    };

    explicit TStatusBar(QWidget* parent = nullptr);
    QJsonArray Panels() const;
    void SetPanels(const QJsonArray& panels);
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& f);

    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    TStatusPanelBevel PanelBevel(int index) const { return panels_.value(index).bevel; }
    // The panel's rectangle in the bar's coordinates (the last one reaches the right edge).
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Panel> panels_;
    bool simplePanel_ = false, sizeGrip_ = true;
    FontSpec font_;
};
