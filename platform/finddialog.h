// A modeless find dialog: search text (at most 255 characters), options,
// position; raises OnFind when the user asks for the next match.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QDialog;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class QWidget;

class TFindDialog : public QObject {
    Q_OBJECT
public:
    enum TFindOption { frDown = 1, frMatchCase = 4, frWholeWord = 2, frFindNext = 8 };
    Q_DECLARE_FLAGS(TFindOptions, TFindOption)
    Q_FLAG(TFindOptions)
    Q_PROPERTY(QString FindText READ FindText WRITE SetFindText)
    Q_PROPERTY(TFindOptions Options READ Options WRITE SetOptions)

    static constexpr int MaxFindText = 255;

    explicit TFindDialog(QObject* parent = nullptr);
    ~TFindDialog() override;

    QString FindText() const;
    void SetFindText(const QString& text);
    TFindOptions Options() const;
    void SetOptions(TFindOptions options);

    // Where the dialog's top-left corner goes (screen coordinates). An open
    // dialog moves there at once, without being activated; a dialog that
    // would stick out of the screen is moved back onto it.
    void SetPosition(const QPoint& screenPos);
    bool HasPosition() const { return hasPosition_; }
    QPoint Position() const;
    // Where the dialog's corner actually goes for the asked-for corner.
    QPoint onScreen(const QPoint& corner);

    // Opens the dialog modeless, or brings an open one to the front.
    void Execute();
    void CloseDialog();
    bool IsOpen() const;
    // The dialog window (created on first use); for tests and placement.
    QDialog* Window();

signals:
    void OnFind();
    void OnClose();

private:
    void build();

    QPointer<QDialog> window_;
    QLineEdit* edit_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QString text_;
    TFindOptions options_ = frDown;
    QPoint position_;
    bool hasPosition_ = false;
};
