// TPicClip: one picture treated as a grid of equal cells; any cell can be had
// as a bitmap of its own, transparent in the mask colour.
#pragma once

#include "platform/picture.h"
#include "platform/types.h"

#include <QObject>

class TPicClip : public QObject {
    Q_OBJECT
    Q_PROPERTY(TPicture Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(int Cols READ Cols WRITE SetCols)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Masked READ Masked WRITE SetMasked)
    Q_PROPERTY(uint MaskColor READ MaskColor WRITE SetMaskColor)
public:
    explicit TPicClip(QObject* parent = nullptr) : QObject(parent) {}

    TPicture Picture() const { return picture_; }
    // A new picture brings its own mask colour: its lower-left pixel for a bitmap, olive otherwise.
    void SetPicture(const TPicture& picture);
    int Cols() const { return cols_; }
    void SetCols(int cols) { cols_ = cols; }
    int Rows() const { return rows_; }
    void SetRows(int rows) { rows_ = rows; }
    // Cell size; setting it chooses the column (row) count that gives it, when one does.
    int Width() const;
    void SetWidth(int w);
    int Height() const;
    void SetHeight(int h);
    bool Masked() const { return masked_; }
    void SetMasked(bool on) { masked_ = on; }
    uint MaskColor() const { return maskColor_; }
    void SetMaskColor(uint c);

    int CellCount() const;
    // Cell `index` (row by row); "List index out of bounds (%d)" for one outside the grid.
    QPixmap GraphicCell(int index) const;
    void Assign(const TPicClip& other);

signals:
    void OnChange();

private:
    int effectiveCols() const { return cols_ > 0 ? cols_ : 1; }
    int effectiveRows() const { return rows_ > 0 ? rows_ : 1; }

    TPicture picture_;
    int cols_ = 1, rows_ = 1;
    bool masked_ = true;
    uint maskColor_ = clOlive;
};
