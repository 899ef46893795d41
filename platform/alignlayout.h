// Places a container's child controls by their Align setting: top, bottom,
// left and right controls take strips from the remaining area in that order
// (the first of each kind outermost), a client control fills what is left,
// and unaligned controls keep their own geometry.
#pragma once

#include "platform/types.h"

#include <QHash>
#include <QLayout>
#include <QList>

class AlignLayout : public QLayout {
public:
    explicit AlignLayout(QWidget* parent);
    ~AlignLayout() override;

    // Install on `container` if it has none yet, and return it.
    static AlignLayout* of(QWidget* container);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

    // A control's alignment and the strip size it keeps (its height for
    // top/bottom, width for left/right).
    void setAlign(QWidget* control, TAlign align);
    void setExtent(QWidget* control, QSize size);
    TAlign alignOf(const QWidget* control) const;
    QSize extentOf(const QWidget* control) const;

private:
    struct Entry {
        TAlign align = alNone;
        QSize extent;
    };
    QList<QLayoutItem*> items_;
    QHash<const QWidget*, Entry> entries_;
};

void setAlign(QWidget* control, TAlign align);
TAlign alignOf(const QWidget* control);
// The strip size an aligned control keeps (its height for top/bottom, width for left/right).
void setAlignedExtent(QWidget* control, QSize size);
