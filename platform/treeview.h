// TTreeView: the topic tree. Nodes come from the layout's Items; the selected
// node's image switches to its selected image index.
#pragma once

#include "platform/control.h"
#include "platform/imagelist.h"
#include <QJsonArray>
#include <QTreeWidget>

class TTreeView : public QTreeWidget, public TControl {
    Q_OBJECT
    KDL_CONTROL
    Q_PROPERTY(bool ReadOnly MEMBER readOnly_)
    Q_PROPERTY(bool ShowRoot READ ShowRoot WRITE SetShowRoot)
    Q_PROPERTY(bool ShowLines READ ShowLines WRITE SetShowLines)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)
    Q_PROPERTY(TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(QJsonArray Items READ Items WRITE SetItems)

public:
    explicit TTreeView(QWidget* parent = nullptr);

    bool ShowRoot() const { return rootIsDecorated(); }
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool on) {
        showLines_ = on;
        viewport()->update();
    }
    void SetShowRoot(bool on) { setRootIsDecorated(on); }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    int Indent() const { return indentation(); }
    void SetIndent(int px) { setIndentation(px); }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    QJsonArray Items() const { return itemsJson_; }
    void SetItems(const QJsonArray& items);

    // The selected node, or null.
    QTreeWidgetItem* Selected() const;
    void Select(QTreeWidgetItem* item);
    // Position of a node in a pre-order walk of the whole tree; -1 for null.
    int AbsoluteIndex(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemByAbsoluteIndex(int index) const;
    int TotalCount() const;
    QRect NodeRect(const QTreeWidgetItem* item) const { return visualItemRect(item); }

signals:
    void OnChange();
    void OnKeyPress(QChar* key);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Dotted lines from each node to its parent and on to its later siblings,
    // and the +/- button of a node with children; none at the root level
    // unless ShowRoot is on.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    // A node whose caption is cut short shows the whole caption as its hint.
    bool ShowOwnHint(const QPoint& globalPos, QWidget* at) override;

private:
    void refreshIcons();
    void addNodes(QTreeWidgetItem* parent, const QJsonArray& nodes);

    bool readOnly_ = true, showLines_ = true, hideSelection_ = true;
    TImageList* images_ = nullptr;
    QJsonArray itemsJson_;
};
